// The spell checker of the program: Hunspell with the German or English dictionary of the
// system, the user's own words, and the language the user chose, kept in the user's data
// folder. Dictionaries load on a worker thread; until then nothing is marked. Lookups are
// cached, so that marking the words of a line costs next to nothing while typing.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

namespace brevora {

class SpellChecker : public QObject {
  Q_OBJECT
 public:
  static SpellChecker& Instance();
  ~SpellChecker() override;

  // Where the language choice ("Rechtschreibung.ini") and the own words ("Woerterbuch.dic")
  // are kept; reads both. The dictionary loads with startLoading().
  void setUserDataDir(const QString& folder);
  // Loads the chosen dictionary on a worker thread, unless it is loaded or on its way. The
  // program asks for it once its window is on the screen: the German dictionary costs a
  // quarter of a second and 8 MB, which the start of the program need not wait for.
  void startLoading();

  // "de_DE" (the default) or "en_US".
  QString language() const { return language_; }
  static QStringList Languages();
  static QString LanguageName(const QString& code);
  // Switches the dictionary and remembers the choice for the user.
  void setLanguage(const QString& code);

  bool ready() const { return dictionary_ != nullptr; }
  // True when the dictionary knows the word, or while no dictionary is loaded.
  bool isCorrect(const QString& word);
  QStringList suggestions(const QString& word);
  // Adds the word to the user's own words (kept in the data folder) and to the dictionary.
  // Returns why the own words could not be written, or nothing.
  QString addToDictionary(const QString& word);

  // Folders searched for "de_DE.aff" and its kin.
  static QStringList DictionaryFolders();

  // Loads the dictionary if that has not started yet and blocks until it is there (tests).
  bool waitUntilReady(int milliseconds);

 signals:
  // The marks may have changed: a dictionary was loaded or a word was added.
  void dictionaryChanged();

 private:
  SpellChecker() = default;
  void loadDictionary();
  void adopt(int generation, Hunspell* dictionary);
  QByteArray encode(const QString& word) const;

  QString userDataDir_;
  QString language_ = QStringLiteral("de_DE");
  QStringList ownWords_;
  std::unique_ptr<Hunspell> dictionary_;
  bool utf8_ = true;
  int generation_ = 0;
  bool loading_ = false;  // a dictionary was asked for (it may be loaded already)
  QHash<QString, bool> cache_;
};

inline SpellChecker& Spelling() { return SpellChecker::Instance(); }

}  // namespace brevora
