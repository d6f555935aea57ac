// Hunspell behind a cache, with the user's own words and language.
#include "spelling/SpellChecker.h"

#include <hunspell/hunspell.hxx>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

namespace brevora {

namespace {

const char* const kLanguageFile = "Rechtschreibung.ini";
const char* const kOwnWordsFile = "Woerterbuch.dic";

QString FindDictionary(const QString& code) {
  for (const QString& folder : SpellChecker::DictionaryFolders()) {
    const QString base = QDir(folder).filePath(code);
    if (QFileInfo::exists(base + ".aff") && QFileInfo::exists(base + ".dic")) return base;
  }
  return {};
}

}  // namespace

SpellChecker& SpellChecker::Instance() {
  // Never destroyed: a dictionary may still be loading on its thread when the program ends.
  static SpellChecker* instance = new SpellChecker;
  return *instance;
}

SpellChecker::~SpellChecker() = default;

// Only these codes are accepted from the language file and by setLanguage.
QStringList SpellChecker::Languages() { return {QStringLiteral("de_DE"), QStringLiteral("en_US")}; }

QString SpellChecker::LanguageName(const QString& code) {
  // Any code other than en_US gets the German name.
  return code == QLatin1String("en_US") ? tr("Englisch (USA)") : tr("Deutsch (Deutschland)");
}

QStringList SpellChecker::DictionaryFolders() {
  QStringList folders;
  // The folder from the environment comes first, so its dictionaries win over the system's.
  const QString own = qEnvironmentVariable("BREVORA_DICTIONARY_DIR");
  if (!own.isEmpty()) folders << own;
  folders << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell/dicts")
          << QStringLiteral("/usr/share/myspell");
  return folders;
}

void SpellChecker::setUserDataDir(const QString& folder) {
  userDataDir_ = folder;
  // Reset before reading, so a folder without a language file, or one with an unknown code, falls
  // back to German.
  language_ = QStringLiteral("de_DE");  // German unless the user chose otherwise
  QFile languageFile(QDir(folder).filePath(kLanguageFile));
  if (languageFile.open(QIODevice::ReadOnly)) {
    // Only the first line is read; trimming drops the "\r\n" that setLanguage writes.
    const QString code = QString::fromLatin1(languageFile.readLine()).trimmed();
    if (Languages().contains(code)) language_ = code;
  }
  // Cleared so that words from a previous folder are not carried over.
  ownWords_.clear();
  QFile words(QDir(folder).filePath(kOwnWordsFile));
  if (words.open(QIODevice::ReadOnly)) {
    // Trimming also removes a '\r' from Windows line ends; blank lines are skipped.
    for (const QByteArray& line : words.readAll().split('\n')) {
      const QString word = QString::fromUtf8(line).trimmed();
      if (!word.isEmpty()) ownWords_ << word;
    }
  }
  // A dictionary asked for before (another user data folder in the tests) is reloaded with
  // this folder's language and words.
  if (loading_) loadDictionary();
}

void SpellChecker::startLoading() {
  if (!loading_) loadDictionary();
}

void SpellChecker::setLanguage(const QString& code) {
  // An unknown code or the current language causes no reload and no write.
  if (!Languages().contains(code) || code == language_) return;
  language_ = code;
  if (!userDataDir_.isEmpty()) {
    // A choice that cannot be kept is only lost for the next start; the checking goes on.
    QSaveFile file(QDir(userDataDir_).filePath(kLanguageFile));
    if (file.open(QIODevice::WriteOnly)) {
      // QSaveFile replaces the file only on commit, so a failed write leaves the old choice in
      // place.
      file.write(code.toLatin1() + "\r\n");
      file.commit();
    }
  }
  loadDictionary();
}

void SpellChecker::loadDictionary() {
  loading_ = true;
  // The old dictionary is dropped at once: ready() turns false and isCorrect() answers true until
  // the new one is adopted, and the signal lets every field clear its marks.
  dictionary_.reset();
  cache_.clear();
  // For example, de_DE loads as generation 1 and a switch to en_US starts generation 2; when
  // generation 1 finishes later, adopt() sees the mismatch and deletes it.
  const int generation = ++generation_;
  emit dictionaryChanged();
  const QString base = FindDictionary(language_);
  // loading_ stays true, so startLoading() does not try again until the language or folder
  // changes.
  if (base.isEmpty()) return;  // no dictionary installed: nothing is marked
  const QByteArray aff = QFile::encodeName(base + ".aff");
  const QByteArray dic = QFile::encodeName(base + ".dic");
  QThread* loader = QThread::create([this, generation, aff, dic] {
    auto* dictionary = new Hunspell(aff.constData(), dic.constData());
    // The queued call runs adopt() in the thread this object belongs to, so dictionary_ and cache_
    // are only touched there, never on the loader thread.
    QMetaObject::invokeMethod(this, [this, generation, dictionary] { adopt(generation, dictionary); }, Qt::QueuedConnection);
  });
  // The thread object frees itself once its work is done.
  connect(loader, &QThread::finished, loader, &QObject::deleteLater);
  loader->start(QThread::LowPriority);
}

void SpellChecker::adopt(int generation, Hunspell* dictionary) {
  if (generation != generation_) {  // the language changed again while this one loaded
    delete dictionary;
    return;
  }
  dictionary_.reset(dictionary);
  // The dictionary's encoding decides how words are encoded for lookups and how suggestions are
  // decoded.
  utf8_ = dictionary_->get_dict_encoding() == "UTF-8";
  // Own words are added again to each newly loaded dictionary, because words added to the previous
  // one went with it.
  for (const QString& word : ownWords_) dictionary_->add(encode(word).toStdString());
  // Entries that addToDictionary cached while no dictionary was loaded are dropped; those words
  // were just added to the dictionary above.
  cache_.clear();
  emit dictionaryChanged();
}

// toLatin1() turns characters outside Latin-1 into '?'.
QByteArray SpellChecker::encode(const QString& word) const { return utf8_ ? word.toUtf8() : word.toLatin1(); }

bool SpellChecker::isCorrect(const QString& word) {
  if (!dictionary_) return true;
  auto found = cache_.constFind(word);
  // The cache is keyed by the exact word and emptied on each load, so a repeated word costs one
  // hash lookup.
  if (found != cache_.constEnd()) return *found;
  const bool correct = dictionary_->spell(encode(word).toStdString());
  cache_.insert(word, correct);
  return correct;
}

QStringList SpellChecker::suggestions(const QString& word) {
  QStringList result;
  if (!dictionary_) return result;
  for (const std::string& s : dictionary_->suggest(encode(word).toStdString()))
    result << (utf8_ ? QString::fromStdString(s) : QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())));
  return result;
}

QString SpellChecker::addToDictionary(const QString& word) {
  // An empty or already known word is ignored, and the empty result means no error.
  if (word.isEmpty() || ownWords_.contains(word)) return {};
  ownWords_ << word;
  if (dictionary_) dictionary_->add(encode(word).toStdString());
  cache_.insert(word, true);
  // The signal comes before the file is written, so the marks vanish even if saving fails.
  emit dictionaryChanged();
  if (userDataDir_.isEmpty()) return {};
  QDir().mkpath(userDataDir_);
  QSaveFile file(QDir(userDataDir_).filePath(kOwnWordsFile));
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  // The whole list is rewritten each time, one word per line, in the form setUserDataDir reads.
  file.write(ownWords_.join(u'\n').toUtf8() + "\n");
  if (!file.commit()) return file.errorString();
  return {};
}

bool SpellChecker::waitUntilReady(int milliseconds) {
  startLoading();
  QDeadlineTimer deadline(milliseconds);
  while (!ready() && !deadline.hasExpired()) {
    // adopt() arrives as a queued call, so events must be processed here or ready() never turns
    // true. The result is false on timeout or when no dictionary is installed.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return ready();
}

}  // namespace brevora
