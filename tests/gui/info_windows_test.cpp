// The information windows and their marker files: the tip window writes "NoTip.ini" only
// when left with OK while its box is ticked; the product window writes "NoWer.ini" however
// it is closed, creating the user-data folder; the about box's Outlook line.
#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "common/DialogService.h"
#include "common/Language.h"
#include "info/InfoWindows.h"
#include "../support/ScratchFolder.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;

// Answers every dialog request without showing anything. Messages are counted and answered Ok,
// file and folder choices come back empty, colours are invalid, and exec rejects.
class NoDialogs : public DialogService {
 public:
  // Counts the messages asked for, so a test can tell whether a failure was reported.
  int shown = 0;
  QMessageBox::StandardButton message(QWidget*, const MessageRequest&) override {
    ++shown;
    return QMessageBox::Ok;
  }
  QString openFile(QWidget*, const FileRequest&) override { return {}; }
  QString saveFile(QWidget*, const FileRequest&) override { return {}; }
  QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
  QColor chooseColor(QWidget*, const QColor&) override { return {}; }
  int exec(QDialog*) override { return QDialog::Rejected; }
};

class InfoWindowsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::ScratchFolder> scratch;
  // Rebuilt by each init so that every path points into that test's own scratch folder.
  TAppPaths paths;
  NoDialogs dialogs;

 private slots:
  // ProgramDir is the scratch root, where the tip marker goes, while UserDataDir lies below it and
  // does not exist yet. The product window test relies on that folder being created by the window.
  void init() {
    scratch = std::make_unique<testing::ScratchFolder>();
    paths.ProgramDir = scratch->text();
    paths.UserDataDir = scratch->text() + "data/KorvaneKG/Brevora/";
    // Assigning a fresh NoDialogs resets the count while keeping the object's address, which is
    // the one registered with SetDialogs.
    dialogs = NoDialogs();
    SetDialogs(&dialogs);
  }
  void cleanup() { scratch.reset(); }

  // Three windows are used in turn: Escape with the box ticked, OK with it unticked, and OK with
  // it ticked. Only the last one leaves NoTip.ini, as an empty file, and ends the dialog as
  // accepted.
  void tipWritesItsMarkerOnlyWithOk() {
    TipWindow escaped(paths);
    escaped.show();
    escaped.dontShowAgain()->setChecked(true);
    QTest::keyClick(&escaped, Qt::Key_Escape);
    QVERIFY(!fs::exists(scratch->path() / "NoTip.ini"));

    TipWindow unticked(paths);
    unticked.show();
    QTest::mouseClick(unticked.okButton(), Qt::LeftButton);
    QVERIFY(!fs::exists(scratch->path() / "NoTip.ini"));

    TipWindow ticked(paths);
    ticked.show();
    ticked.dontShowAgain()->setChecked(true);
    QTest::mouseClick(ticked.okButton(), Qt::LeftButton);
    QVERIFY(fs::exists(scratch->path() / "NoTip.ini"));
    QCOMPARE(fs::file_size(scratch->path() / "NoTip.ini"), std::uintmax_t(0));
    QVERIFY(ticked.result() == QDialog::Accepted);
  }

  void tipMarkerThatCannotBeWrittenIsReported() {
    // Owner read and execute only, so the marker cannot be created in ProgramDir; the permissions
    // are restored before any check so that a failing check still leaves the folder removable.
    fs::permissions(scratch->path(), fs::perms::owner_read | fs::perms::owner_exec);
    TipWindow ticked(paths);
    ticked.show();
    ticked.dontShowAgain()->setChecked(true);
    QTest::mouseClick(ticked.okButton(), Qt::LeftButton);
    fs::permissions(scratch->path(), fs::perms::owner_all);
    // Root ignores the permission bits and writes the marker, so the report is only expected for
    // other users; the window closes either way.
    if (::geteuid() != 0) QCOMPARE(dialogs.shown, 1);  // root writes anyway
    QVERIFY(!ticked.isVisible());
  }

  // Closing without the tick writes nothing. Closing with the tick writes NoWer.ini into
  // UserDataDir, which the window has to create first.
  void productWindowWritesItsMarkerOnAnyClose() {
    ProductWindow unticked(paths);
    unticked.show();
    unticked.close();
    QVERIFY(!fs::exists(paths.UserDataDir + "NoWer.ini"));

    ProductWindow ticked(paths);
    ticked.show();
    ticked.dontShowAgain()->setChecked(true);
    ticked.close();  // the close box
    QVERIFY(fs::exists(paths.UserDataDir + "NoWer.ini"));
    // Its texts stay German whatever the interface language.
    QCOMPARE(ticked.dontShowAgain()->text(), QString("Tipp's nicht mehr anzeigen!"));
  }

  // The shipped maker's file, read line by line here: "Section/Key" to the text after the
  // first "=".
  static std::map<QString, QString> ShippedMakerTexts() {
    // Parses the ini text by hand. "[Tip]" sets the section to "Tip", and "TextDE=a=b" becomes
    // "Tip/TextDE" → "a=b", since only the first '=' splits. Lines starting with ';' are skipped,
    // and keys before any section get a leading "/". A missing file yields an empty map, which the
    // size check then rejects.
    std::map<QString, QString> texts;
    QFile file(QStringLiteral(BREVORA_PROGRAM_DIR) + "/info/korvane.ini");
    if (!file.open(QIODevice::ReadOnly)) return texts;
    QString section;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
      const QString trimmed = line.trimmed();
      if (trimmed.startsWith('[')) section = trimmed.mid(1, trimmed.indexOf(']') - 1);
      else if (!trimmed.startsWith(';') && trimmed.contains('='))
        texts[section + "/" + trimmed.section('=', 0, 0).trimmed()] = trimmed.section('=', 1).trimmed();
    }
    return texts;
  }

  // Joins the title and every QLabel's text so that contains() can search all of them at once.
  static QString ShownTexts(QWidget* window) {
    QStringList shown{window->windowTitle()};
    for (QLabel* label : window->findChildren<QLabel*>()) shown << label->text();
    return shown.join('\n');
  }

  void everyShippedTextShowsInBothLanguages_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("Deutsch") << false;
    QTest::newRow("English") << true;
  }
  // Windows built from the shipped program folder read the real maker file. The language is set
  // back to German at the end because applying a language affects the later tests too.
  void everyShippedTextShowsInBothLanguages() {
    QFETCH(bool, english);
    const auto texts = ShippedMakerTexts();
    QVERIFY(texts.size() > 20);
    LanguageManager languages(QStringLiteral(BREVORA_PROGRAM_DIR) + "/translations");
    languages.apply(english ? Language::English : Language::German);
    TAppPaths shipped = paths;
    // Relies on BREVORA_PROGRAM_DIR being a string literal, which is joined here with "/".
    shipped.ProgramDir = BREVORA_PROGRAM_DIR "/";

    TipWindow tip(shipped);
    QCOMPARE(tip.tipText()->text(), texts.at(english ? "Tip/TextEN" : "Tip/TextDE"));
    QVERIFY(tip.tipText()->text().contains(','));  // the texts hold commas, which must not cut them

    // The product window speaks German in either interface language.
    ProductWindow products(shipped);
    const QString shown = ShownTexts(&products);
    QCOMPARE(products.windowTitle(), texts.at("Products/CaptionDE"));
    const int count = texts.at("Products/Count").toInt();
    QCOMPARE(count, 5);
    for (int k = 1; k <= count; ++k) {
      const QString section = QString("Product%1/").arg(k);
      QVERIFY2(shown.contains(texts.at(section + "Name")), qPrintable(section));
      // Product texts appear HTML-escaped in the labels, so the escaped form is what is searched
      // for.
      QVERIFY2(shown.contains(texts.at(section + "TextDE").toHtmlEscaped()), qPrintable(section));
    }

    AboutBox about(shipped);
    QCOMPARE(about.windowTitle(), english ? QString("About Brevora pro") : QString("Über Brevora pro"));
    const QString aboutTexts = ShownTexts(&about);
    for (const char* key : {"Maker/Name", "Maker/Web", "Maker/Support", "About/MakerLabelDE"})
      QVERIFY2(aboutTexts.contains(texts.at(key)), key);
    languages.apply(Language::German);
  }

  // The line reads "keine" by default, "32Bit" after (true, false) and "64Bit" after (true, true).
  void aboutBoxOutlookLine() {
    AboutBox box(paths);
    QCOMPARE(box.outlookLine()->text(), QString("keine Outlook Integration"));
    box.setOutlookState(true, false);
    QCOMPARE(box.outlookLine()->text(), QString("Outlook 32Bit Integration"));
    box.setOutlookState(true, true);
    QCOMPARE(box.outlookLine()->text(), QString("Outlook 64Bit Integration"));
  }

  // Each box is parented to a local owner and goes with it at the end of the iteration. The button
  // stays disabled until offerUpdateCheck, and is enabled only for administrators. No loop box is
  // clicked, so checks is still 0 afterwards; the final click accepts and closes the box, and QTRY
  // waits for the callback to run.
  void aboutBoxUpdateButtonRunsTheManualCheckForAdministrators() {
    int checks = 0;
    for (const bool administrator : {false, true}) {
      QWidget owner;
      auto* box = new AboutBox(paths, &owner);
      QVERIFY(!box->updateButton()->isEnabled());
      box->offerUpdateCheck(administrator, [&checks] { ++checks; });
      QCOMPARE(box->updateButton()->isEnabled(), administrator);
    }
    QWidget owner;
    auto* box = new AboutBox(paths, &owner);
    box->offerUpdateCheck(true, [&checks] { ++checks; });
    box->show();
    QTest::mouseClick(box->updateButton(), Qt::LeftButton);
    QVERIFY(!box->isVisible());
    QCOMPARE(box->result(), int(QDialog::Accepted));
    QTRY_COMPARE(checks, 1);
  }
};

}  // namespace
}  // namespace brevora

int main(int argc, char** argv) {
  // Setting the offscreen platform before QApplication exists lets the widgets run without a
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  brevora::InfoWindowsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "info_windows_test.moc"
