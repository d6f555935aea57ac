// The pictures of the newsletter in the desktop program: the block picture with its size
// dialog, the header and separator graphics, their previews, removing pictures, and every
// kind of file that cannot be taken, each with a real JPEG (or non-JPEG) file made here.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "../core/picture/JpegFixtures.h"
#include "../support/ScratchFolder.h"
#include "compose/ComposeInput.h"
#include "document/NewsletterSession.h"
#include "document/TemplateWriter.h"
#include "editing/BlockPage.h"
#include "editing/GraphicsPage.h"
#include "editing/PictureChooser.h"
#include "editing/PicturePreview.h"
#include "editing/ResizeForm.h"
#include "picture/PictureScaler.h"
#include "support/GuiSandbox.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;
using testing::EncodeFixture;
using testing::JpegKind;
using testing::PatternBitmap;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::ScriptedDialogs;
using testing::UniformFixture;
using testing::WriteBytes;

// A uniformly grey baseline JPEG of any size, written row by row so that even a picture of
// a hundred megapixels costs one row of memory here.
void WriteLargeUniformJpeg(const fs::path& file, int width, int height) {
  // Opens the output by its native path; QVERIFY returns from this helper on failure, so nothing
  // is written when the file cannot be opened.
  FILE* out = std::fopen(file.c_str(), "wb");
  QVERIFY(out);
  // With libjpeg's standard error manager, an encoder error goes to its default handler instead of
  // coming back here as a return value.
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  // Three interleaved samples per pixel in RGB order, matching the 3 bytes per pixel of the row
  // buffer below.
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // Quality 50 keeps the file small; TRUE restricts the quantisation tables to baseline values, so
  // the file stays a plain baseline JPEG.
  jpeg_set_quality(&info, 50, TRUE);
  jpeg_start_compress(&info, TRUE);
  // One row of width × 3 bytes, all 0x80 (mid grey). For the 10000 × 10000 case that is 30000
  // bytes, written 10000 times instead of holding 300 MB.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3, 0x80);
  // libjpeg takes an array of row pointers; one entry means each jpeg_write_scanlines call
  // consumes exactly one line, and next_scanline advances by one each time.
  JSAMPROW rows[1] = {row.data()};
  while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows, 1);
  // Writes the remaining data and the end marker. The compressor is then freed and the stream
  // closed, so the file is complete on disk before a test reads it.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(out);
}

// The JPEG with another size written into its frame header: the decoder believes it.
std::string WithFrameSize(std::string jpeg, int width, int height) {
  // Looks for the baseline frame marker (SOF0) after the 2-byte start-of-image marker. The
  // fixtures passed in are baseline, so their frame header is SOF0.
  const std::size_t sof = jpeg.find("\xFF\xC0", 2);
  // SOF0 layout after the marker: 2 length bytes, 1 precision byte, then height and width as
  // big-endian 16-bit values at offsets 5–6 and 7–8. For example, 60000 is 0xEA60 and is written
  // as 0xEA then 0x60. The compressed data is untouched, so only the header is wrong.
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 0xFF);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

// QImageReader::size reads only the header, so even the large test pictures are not decoded. An
// unreadable file gives an invalid QSize.
QSize PictureSize(const std::string& file) { return QImageReader(QString::fromStdString(file)).size(); }

// A missing folder gives an empty list instead of throwing. Sorting makes two listings of the same
// folder compare equal whatever order the directory yields.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  if (fs::is_directory(folder))
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Answers the size dialog: types the width and presses "Größe verändern" as often as it
// takes, then reports how the dialog ended.
std::function<int(QDialog*)> TypeWidth(QString width) {
  // The width is captured by value, since the std::function outlives the caller's argument. The
  // returned int stands in for the dialog's exec result, so the caller sees Accepted only if the
  // click closed the dialog that way.
  return [width](QDialog* dialog) {
    auto* form = qobject_cast<TResizeForm*>(dialog);
    form->widthEdit()->setText(width);
    QTest::mouseClick(form->resizeButton(), Qt::LeftButton);
    return form->result();
  };
}

// init and cleanup rebuild every member before and after each test slot, so no picture, message or
// saved flag carries over from one test to the next.
class PicturesTest : public QObject {
  Q_OBJECT

 private:
  // The scratch folder is the program folder of the session's paths. Resetting it last in cleanup
  // removes every file a test made.
  std::unique_ptr<ScratchFolder> scratch;
  std::unique_ptr<NewsletterSession> session;
  std::unique_ptr<QWidget> window;
  // Owned by the tab widget inside window; the pointers are valid only between init and cleanup.
  BlockPage* blocks = nullptr;
  GraphicsPage* graphics = nullptr;
  // Queued answers for open, message and size dialogs, with a record of what was shown. Tests
  // clear messages before the step they check.
  std::unique_ptr<ScriptedDialogs> dialogs;

  // The program's picture folder (paths.ImagesDir), where copies are expected unless the folder is
  // blocked.
  fs::path images() const { return scratch->path() / "Images"; }
  // Stands for the user's own folder; chosen files are written here so they can be compared with
  // their copies in images().
  fs::path sources() const { return scratch->path() / "sources"; }

  // A picture file among the user's own files.
  QString source(const std::string& name, const std::string& bytes) const {
    // Overwrites any earlier file of the same name, so a loop can reuse a name with fresh bytes.
    WriteBytes(sources() / name, bytes);
    return QString::fromStdString((sources() / name).string());
  }
  QString pattern(const std::string& name, int width, int height) const {
    // A baseline JPEG of a patterned bitmap, so a scaled copy differs from the original in its
    // bytes as well as its size.
    return source(name, EncodeFixture(JpegKind::Baseline, PatternBitmap(width, height)));
  }

  // Chooses the block picture: the open dialog answers with file, the size dialog (if it
  // comes) with sizeAnswer.
  void chooseBlockPicture(const QString& file, std::function<int(QDialog*)> sizeAnswer = {}) {
    // The open answer is always queued. The size answer is queued only when given, so without one
    // nothing scripted is waiting for the size dialog.
    dialogs->openAnswers.push_back(file);
    if (sizeAnswer) dialogs->execAnswers.push_back(std::move(sizeAnswer));
    // The click runs the whole choose path (open dialog, checks, size dialog, copy), using up the
    // answers queued above.
    QTest::mouseClick(blocks->openPictureButton(), Qt::LeftButton);
  }

  // A picture the block already has, taken unscaled, with the document saved again.
  std::string blockWithPicture() {
    // 80 × 60 pattern. Setting saved and clearing messages afterwards makes later checks see only
    // what the test's own step changes.
    chooseBlockPicture(pattern("old.jpg", 80, 60));
    session->saved = true;
    dialogs->messages.clear();
    return blocks->pictureFile();
  }

  // Types each refused width and checks the message and the field; the dialog stays open.
  void refuseBadWidths(TResizeForm* form) {
    // The dialog starts in German with quality 80. Moving the slider to 55 must update the label
    // at once.
    QCOMPARE(form->windowTitle(), QString("Bild"));
    QCOMPARE(form->qualityLabel()->text(), QString("Bildqualität (Kompression) 80%"));
    form->qualitySlider()->setValue(55);
    QCOMPARE(form->qualityLabel()->text(), QString("Bildqualität (Kompression) 55%"));
    // Smoothing is set to 20 here; sizeDialogRefusesBadWidthsAndStartsAgainAt150And80 later
    // expects the next showing to keep 20.
    form->smoothingSlider()->setValue(20);
    // Non-integer, empty and negative input put the field back to its starting value 150. The
    // integers 1 and 0 are replaced by the minimum of 2.
    const struct {
      const char* typed;
      const char* message;
      const char* field;
    } refused[] = {{"12a", "Bitte geben Sie nur ganzzahlige Werte ein!", "150"},
                   {"", "Bitte geben Sie nur ganzzahlige Werte ein!", "150"},
                   {"-5", "Bitte geben Sie nur ganzzahlige Werte ein!", "150"},
                   {"1", "Die minimale Bildgröße liegt bei zwei Pixeln!", "2"},
                   {"0", "Die minimale Bildgröße liegt bei zwei Pixeln!", "2"}};
    // Each refused click must give exactly one always-on-top error message and leave the dialog
    // without an Accepted result, so the loop can go on typing into the same open form.
    for (const auto& r : refused) {
      dialogs->messages.clear();
      form->widthEdit()->setText(r.typed);
      QTest::mouseClick(form->resizeButton(), Qt::LeftButton);
      QCOMPARE(dialogs->messages.size(), std::size_t(1));
      QCOMPARE(dialogs->messages[0].caption, QString("Fehler"));
      QCOMPARE(dialogs->messages[0].text, QString(r.message));
      QCOMPARE(dialogs->messages[0].icon, MessageIcon::Error);
      QVERIFY(dialogs->messages[0].alwaysOnTop);
      QCOMPARE(form->widthEdit()->text(), QString(r.field));
      QVERIFY(form->result() != QDialog::Accepted);
    }
    dialogs->messages.clear();
  }

 private slots:
  // The Images and temp folders are created before the session is built, so copies into the
  // program's picture folder succeed unless a test blocks them.
  void init() {
    scratch = std::make_unique<ScratchFolder>();
    fs::create_directories(scratch->path() / "temp");
    fs::create_directories(images());
    TAppPaths paths;
    paths.ProgramDir = scratch->text();
    paths.ImagesDir = scratch->text() + "Images/";
    paths.UserDataDir = scratch->text() + "user/";
    paths.TempDir = (scratch->path() / "temp").string() + "/";
    // German, so message texts and captions are compared in German unless a test installs a
    // translator.
    session = std::make_unique<NewsletterSession>(paths, Language::German);
    session->workingFile = scratch->path() / "work.brv";
    dialogs = std::make_unique<ScriptedDialogs>();

    window = std::make_unique<QWidget>();
    auto* tabs = new QTabWidget(window.get());
    blocks = new BlockPage(*session, tabs);
    graphics = new GraphicsPage(*session, tabs);
    tabs->addTab(blocks, "0");
    tabs->addTab(graphics, "1");
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(tabs);
    // The pages only signal documentChanged; these connections turn that into markChanged on the
    // session. The !session->saved checks depend on them.
    connect(blocks, &BlockPage::documentChanged, this, [this] { session->markChanged(); });
    connect(graphics, &GraphicsPage::documentChanged, this, [this] { session->markChanged(); });
    // A fixed size, so the screenshots and the layout of the pages are the same on each run.
    window->resize(950, 650);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // A working template with one block that has only a headline, so each test starts with no
    // block picture.
    TNewsBlock block;
    block.Headline = "A";
    WriteBytes(session->workingFile, ComposeTemplate(NewsletterDesign(), {BlockFileLines(block)}));
    // An empty result from loadWorkingFile means the load succeeded. The graphics and blocks pages
    // then read what was loaded.
    QVERIFY(!session->loadWorkingFile());
    graphics->loadFromSession();
    blocks->showBlocksAfterLoad();
    // Set after loading so each test starts from an unchanged document.
    session->saved = true;
  }

  void cleanup() {
    // Gives write access back in case a test stopped while Images was read-only, so the scratch
    // folder can be removed. Root never had its permissions taken away, so it is skipped.
    if (::geteuid() != 0) fs::permissions(images(), fs::perms::owner_all);
    // The window and its pages go first, since they hold a reference to the session; the scratch
    // folder goes last, after everything that uses its paths.
    window.reset();
    dialogs.reset();
    session.reset();
    scratch.reset();
  }

  // --- Block picture and the size dialog ----------------------------------------------------

  void blockPictureIsCopiedAndScaledThroughTheSizeDialog() {
    // A 600 × 400 source keeps its 3:2 ratio. 150 gives 150 × 100 (400 × 150 / 600). 600 and 4000
    // are not below the original width, so it stays 600 × 400. nullptr takes the rejected branch,
    // "Größe beibehalten", and also keeps 600 × 400.
    const struct {
      const char* typed;  // nullptr: "Größe beibehalten"
      QSize expected;
    } cases[] = {{"150", {150, 100}}, {"600", {600, 400}}, {"4000", {600, 400}}, {nullptr, {600, 400}}};
    for (const auto& c : cases) {
      // The same source name in every round, overwritten with fresh bytes. Each copy still gets
      // its own generated name.
      const QString file = pattern("Foto.JPEG", 600, 400);
      const std::string original = ReadBytes(file.toStdString());
      session->saved = true;
      // Rejected stands for leaving the dialog without resizing; TypeWidth answers through the
      // dialog's own button.
      chooseBlockPicture(file, c.typed ? TypeWidth(c.typed) : [](QDialog*) { return int(QDialog::Rejected); });

      const std::string copy = blocks->pictureFile();
      const QString name = QString::fromStdString(fs::path(copy).filename().string());
      // The copy is renamed to eight letters or digits with a lower-case .jpg, whatever the source
      // was called, here Foto.JPEG.
      QVERIFY2(QRegularExpression("^[A-Za-z0-9]{8}\\.jpg$").match(name).hasMatch(), qPrintable(name));
      QCOMPARE(fs::path(copy).parent_path(), images());
      QCOMPARE(PictureSize(copy), c.expected);
      // Not wider than asked: the copy is the chosen file byte for byte, never re-encoded.
      if (c.expected.width() == 600) QVERIFY(ReadBytes(copy) == original);
      QVERIFY(ReadBytes(file.toStdString()) == original);
      // Choosing a picture leaves no backup file beside the copy.
      QVERIFY(!fs::exists(PictureBackupPath(copy)));
      QVERIFY(!session->saved);
      QVERIFY(blocks->pictureLeft()->isEnabled() && blocks->pictureRight()->isEnabled());
      QCOMPARE(blocks->picturePreview()->shownFile().toStdString(), copy);
      QVERIFY(blocks->picturePreview()->showsPicture());
      QVERIFY(dialogs->messages.empty());
    }
    // One size dialog for each of the four choices, and no other dialog ran.
    QCOMPARE(dialogs->executed, std::vector<QString>(4, "TResizeForm"));
    // The block file takes the copy's path when the editor is stored.
    blocks->storeBlockEditor();
    // The path reaches the block file only through storeBlockEditor; BlockFilePath(1) is the file
    // of the working template's only block.
    QVERIFY(ReadBytes(session->workspace().BlockFilePath(1)).find(blocks->pictureFile()) != std::string::npos);
    const QByteArray shots = qgetenv("BREVORA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) window->grab().save(QString::fromLocal8Bit(shots) + "/block_page.png");
  }

  // form is set inside the scripted exec answer, so after the click it shows whether the size
  // dialog ran at all.
  void sizeDialogRefusesBadWidthsAndStartsAgainAt150And80() {
    TResizeForm* form = nullptr;
    dialogs->openAnswers.push_back(pattern("wide.jpg", 600, 400));
    dialogs->execAnswers.push_back([&](QDialog* dialog) {
      form = qobject_cast<TResizeForm*>(dialog);
      refuseBadWidths(form);
      // After the refusals a valid width is accepted in the same showing: 300 of 600 gives 300 ×
      // 200.
      form->widthEdit()->setText("300");
      QTest::mouseClick(form->resizeButton(), Qt::LeftButton);
      return form->result();
    });
    QTest::mouseClick(blocks->openPictureButton(), Qt::LeftButton);
    QVERIFY(form);
    QCOMPARE(PictureSize(blocks->pictureFile()), QSize(300, 200));

    // The next showing: width and quality start again, the smoothing keeps its position.
    int width = 0, quality = 0, smoothing = 0;
    // The second showing reads the starting values before escaping. Escape rejects, so the 600 ×
    // 400 source is kept unscaled.
    chooseBlockPicture(pattern("next.jpg", 600, 400), [&](QDialog* dialog) {
      auto* again = qobject_cast<TResizeForm*>(dialog);
      width = again->widthEdit()->text().toInt();
      quality = again->qualitySlider()->value();
      smoothing = again->smoothingSlider()->value();
      QTest::keyClick(again, Qt::Key_Escape);
      return again->result();
    });
    QCOMPARE(width, 150);
    QCOMPARE(quality, 80);
    QCOMPARE(smoothing, 20);
    QCOMPARE(PictureSize(blocks->pictureFile()), QSize(600, 400));
    QVERIFY(dialogs->messages.empty());
  }


  // Each case scales to width 150 by the source's ratio: CMYK 300 × 200 gives 150 × 100, grey 300
  // × 120 gives 150 × 60, progressive 450 × 300 gives 150 × 100.
  void unusualButReadableJpegsAreTakenAndScaled() {
    const struct {
      const char* name;
      std::string bytes;
      QSize scaled;
    } cases[] = {
        {"cmyk.jpg", UniformFixture(JpegKind::AdobeCmyk, 300, 200, {0, 255, 255, 0}), {150, 100}},
        {"grey.jpg", UniformFixture(JpegKind::Grayscale, 300, 120, {90}), {150, 60}},
        {"progressive.jpg", EncodeFixture(JpegKind::Progressive, PatternBitmap(450, 300)), {150, 100}},
    };
    for (const auto& c : cases) {
      chooseBlockPicture(source(c.name, c.bytes), TypeWidth("150"));
      QCOMPARE(PictureSize(blocks->pictureFile()), c.scaled);
      QVERIFY(blocks->picturePreview()->showsPicture());
    }
    // A hundred megapixels, read row by row.
    WriteLargeUniformJpeg(sources() / "huge.jpg", 10000, 10000);
    chooseBlockPicture(QString::fromStdString((sources() / "huge.jpg").string()), TypeWidth("150"));
    QCOMPARE(PictureSize(blocks->pictureFile()), QSize(150, 150));
    QVERIFY(dialogs->messages.empty());
  }

  // No case may touch the old picture, its preview or the picture folder's contents.
  void picturesThatCannotBeTakenLeaveNothingAndKeepTheOldPicture() {
    const std::string old = blockWithPicture();
    const auto before = FilesIn(images());
    const std::string jpeg = EncodeFixture(JpegKind::Baseline, PatternBitmap(64, 48));
    // A directory named like a JPEG: it exists but cannot be read as a file.
    fs::create_directories(sources() / "folder.jpg");
    const struct {
      QString file;
      const char* message;
    } cases[] = {
        {source("notes.jpg", "Hello, this is not a picture"), "Die Datei „notes.jpg“ ist kein JPEG-Bild."},
        {source("logo.jpg", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0')),
         "Die Datei „logo.jpg“ ist kein JPEG-Bild."},
        {source("cut.jpg", jpeg.substr(0, jpeg.size() / 2)), "Das Bild „cut.jpg“ ist unvollständig"},
        {source("giant.jpg", WithFrameSize(jpeg, 60000, 60000)), "Das Bild „giant.jpg“ ist zu groß."},
        {QString::fromStdString((sources() / "missing.jpg").string()),
         "Die Datei „missing.jpg“ kann nicht gelesen werden."},
        {QString::fromStdString((sources() / "folder.jpg").string()),
         "Die Datei „folder.jpg“ kann nicht gelesen werden."},
    };
    // Each case queues a width of 150, but a refused file must stop before the size dialog, so
    // that answer is never used.
    for (const auto& c : cases) {
      dialogs->messages.clear();
      session->saved = true;
      chooseBlockPicture(c.file, TypeWidth("150"));
      QCOMPARE(dialogs->messages.size(), std::size_t(1));
      // startsWith, because some messages, such as the one for the cut-off file, go on after the
      // shown text.
      QVERIFY2(dialogs->messages[0].text.startsWith(c.message), qPrintable(dialogs->messages[0].text));
      QCOMPARE(dialogs->messages[0].caption, QString("Fehler"));
      QCOMPARE(dialogs->messages[0].icon, MessageIcon::Error);
      QCOMPARE(blocks->pictureFile(), old);
      QCOMPARE(blocks->picturePreview()->shownFile().toStdString(), old);
      QVERIFY(FilesIn(images()) == before);
      // A file was chosen, so the newsletter counts as changed all the same.
      QVERIFY(!session->saved);
    }
    // Only blockWithPicture's choice reached the size dialog; none of the six refused files did.
    QVERIFY(dialogs->executed.size() == 1);  // only the old picture's size dialog
  }

  // A session whose picture folders lie below a plain file, so creating them fails for every user,
  // root included.
  void pictureFolderThatCannotBeWrittenGivesAMessageAndNoCopy() {
    blockWithPicture();
    const QString file = pattern("Foto.jpg", 60, 40);
    // Neither the program's nor the user's picture folder can be made below a plain file,
    // not even by root.
    NewsletterSession& s = *session;
    WriteBytes(scratch->path() / "plain", "x");
    TAppPaths blocked = s.paths();
    blocked.ImagesDir = (scratch->path() / "plain" / "Images").string() + "/";
    blocked.UserDataDir = (scratch->path() / "plain" / "user").string() + "/";
    NewsletterSession other(blocked, Language::German);
    // A chooser of its own for the blocked session, parented to the block page, with no size
    // dialog for a header graphic. The open dialog still takes its answer from the shared queue.
    PictureChooser chooser(other, blocks);
    dialogs->openAnswers.push_back(file);
    QVERIFY(!chooser.ChoosePicture(PicturePlace::HeaderGraphic));
    QCOMPARE(dialogs->messages.size(), std::size_t(1));
    QVERIFY2(dialogs->messages[0].text.startsWith("Das Bild kann nicht im Bilderordner"),
             qPrintable(dialogs->messages[0].text));
    // The message names the user's picture folder under the blocked path.
    QVERIFY(dialogs->messages[0].text.contains("plain/user/Images"));
  }

  // The installed program's folder is never written: pictures go to the user's data folder,
  // and the preview box, the outputs and a later look at the block find them there.
  void installedProgramKeepsChosenPicturesInTheUsersFolder() {
    // With OwnFilesDir set to the user data folder, the chosen header must land in UserImagesDir
    // and not in images().
    TAppPaths installed = session->paths();
    installed.OwnFilesDir = installed.UserDataDir;
    installed.UserImagesDir = installed.UserDataDir + "Images/";
    NewsletterSession other(installed, Language::German);
    PictureChooser chooser(other, blocks);
    const auto before = FilesIn(images());
    dialogs->openAnswers.push_back(pattern("Kopf.jpg", 60, 40));
    const std::optional<std::string> header = chooser.ChoosePicture(PicturePlace::HeaderGraphic);
    QVERIFY(header);
    // UserImagesDir ends in a slash, so parent_path() of it is the folder itself, the same value
    // the copy's parent_path() gives.
    QCOMPARE(fs::path(*header).parent_path(), fs::path(installed.UserImagesDir).parent_path());
    QVERIFY(FilesIn(images()) == before);

    // A folder that the file system refuses (the non-root case of a read-only program folder).
    if (::geteuid() != 0) {
      // Read and enter but no write. The copy must go to user/Images without any message.
      fs::permissions(images(), fs::perms::owner_read | fs::perms::owner_exec);
      chooseBlockPicture(pattern("Foto.jpg", 60, 40), TypeWidth("150"));
      // Restored at once so the rest of the test and the next ones can write to Images again.
      fs::permissions(images(), fs::perms::owner_all);
      QVERIFY(dialogs->messages.empty());
      QCOMPARE(fs::path(blocks->pictureFile()).parent_path(), fs::path(scratch->text() + "user/Images"));
    }

    // A block naming the picture by a path of another computer shows it all the same.
    const std::string name = fs::path(*header).filename().string();
    TNewsBlock block;
    block.Headline = "B";
    // Only the file name of this path is taken to find the picture; the given folder does not
    // exist here.
    block.PictureFile = "C:\\Programme\\Brevora\\Images\\" + name;
    WriteBytes(session->workingFile, ComposeTemplate(NewsletterDesign(), {BlockFileLines(block)}));
    const std::string userImages = scratch->text() + "share/KorvaneKG/Brevora/Images/";
    fs::create_directories(userImages);
    fs::copy_file(*header, userImages + name);
    // Set before loading so the lookup of the user's picture folder finds the folder made above,
    // then unset so later tests use the normal location.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(scratch->text() + "share"));
    QVERIFY(!session->loadWorkingFile());
    blocks->showBlocksAfterLoad();
    QCOMPARE(blocks->picturePreview()->shownFile().toStdString(), userImages + name);
    QVERIFY(blocks->picturePreview()->showsPicture());
    // The path built for the outputs must resolve to the same file the preview shows.
    const ComposeInput input = ComposeInputOf(*session);
    QCOMPARE(ReadBlockForOutput(input.blocks[0], input.programDir).PictureFile, userImages + name);
    qunsetenv("XDG_DATA_HOME");
  }

  void messagesFollowTheInterfaceLanguage() {
    QTranslator english;
    // The translation file must lie in translations beside the test binary; a failed load fails
    // the test before anything is installed.
    QVERIFY(english.load(QCoreApplication::applicationDirPath() + "/translations/brevora_pictures_en.qm"));
    QCoreApplication::installTranslator(&english);
    // Installed only around this one choice, so the following checks and later tests see German
    // again. No size answer is queued, since the text file is refused first.
    chooseBlockPicture(source("notes.jpg", "not a picture"));
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(dialogs->messages.size(), std::size_t(1));
    QCOMPARE(dialogs->messages[0].caption, QString("Error"));
    QVERIFY2(dialogs->messages[0].text.startsWith("The file \u201cnotes.jpg\u201d is not a JPEG picture."),
             qPrintable(dialogs->messages[0].text));
  }

  // --- Removing pictures and the graphics page -------------------------------------------------

  void noPictureClearsTheBlockPictureAndMarksChanged() {
    blockWithPicture();
    QTest::mouseClick(blocks->noPictureButton(), Qt::LeftButton);
    QVERIFY(blocks->pictureFile().empty());
    QVERIFY(!blocks->picturePreview()->showsPicture());
    QVERIFY(blocks->picturePreview()->shownFile().isEmpty());
    // With no picture, the left and right placement options are disabled.
    QVERIFY(!blocks->pictureLeft()->isEnabled() && !blocks->pictureRight()->isEnabled());
    QVERIFY(!session->saved);
  }

  // Each group index goes with the design field it must fill: 0 header, 1 news separator, 2 footer
  // separator.
  void graphicsAreCopiedUnscaledAndRemovedSeparatorsMarkChanged() {
    const std::string sourceBytes = EncodeFixture(JpegKind::Baseline, PatternBitmap(600, 80));
    const struct {
      int group;
      std::string NewsletterDesign::*field;
    } places[] = {{0, &NewsletterDesign::headerPicture},
                  {1, &NewsletterDesign::newsSeparator},
                  {2, &NewsletterDesign::footerSeparator}};
    for (const auto& place : places) {
      session->saved = true;
      dialogs->openAnswers.push_back(source("graphic.jpeg", sourceBytes));
      QTest::mouseClick(graphics->openButton(place.group), Qt::LeftButton);
      // Read through the member pointer, so one loop checks all three fields.
      const std::string copy = session->design.*place.field;
      QCOMPARE(fs::path(copy).parent_path(), images());
      // The source ends in .jpeg, yet the copy ends in .jpg and keeps the same bytes: graphics are
      // never scaled.
      QCOMPARE(fs::path(copy).extension().string(), std::string(".jpg"));
      QVERIFY(ReadBytes(copy) == sourceBytes);
      QCOMPARE(graphics->preview(place.group)->shownFile().toStdString(), copy);
      QVERIFY(graphics->preview(place.group)->showsPicture());
      QVERIFY(!session->saved);
    }
    QVERIFY(dialogs->executed.empty());  // no size dialog for the graphics
    // The filter of the last open request accepts both extensions in both cases.
    QCOMPARE(dialogs->openRequests.back().filter, QString("JPG (*.jpg *.jpeg *.JPG *.JPEG)"));

    // A cancelled open dialog changes nothing.
    session->saved = true;
    const auto before = FilesIn(images());
    const std::string header = session->design.headerPicture;
    // No open answer is queued, so the dialog comes back empty, as a cancel.
    QTest::mouseClick(graphics->openButton(0), Qt::LeftButton);
    QVERIFY(session->saved);
    QCOMPARE(session->design.headerPicture, header);
    QVERIFY(FilesIn(images()) == before);

    // A bad file keeps the graphic that was there.
    dialogs->openAnswers.push_back(source("bad.jpg", "no picture"));
    QTest::mouseClick(graphics->openButton(0), Qt::LeftButton);
    QCOMPARE(session->design.headerPicture, header);
    QVERIFY(graphics->preview(0)->showsPicture());
    QCOMPARE(dialogs->messages.size(), std::size_t(1));
    const QByteArray shots = qgetenv("BREVORA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
      // QTabWidget keeps its pages in an internal stacked widget, so the tab widget is the page's
      // grandparent.
      qobject_cast<QTabWidget*>(graphics->parentWidget()->parentWidget())->setCurrentWidget(graphics);
      window->grab().save(QString::fromLocal8Bit(shots) + "/graphics_page.png");
    }

    session->saved = true;
    // Only the separators (groups 1 and 2) are cleared; the header stays.
    for (int group : {1, 2}) {
      QTest::mouseClick(graphics->noSeparatorButton(group), Qt::LeftButton);
      QVERIFY(!graphics->preview(group)->showsPicture());
    }
    QVERIFY(session->design.newsSeparator.empty() && session->design.footerSeparator.empty());
    // Removing a separator changes what the template holds, so it must be saved or asked for.
    QVERIFY(!session->saved);
  }

  // --- The size dialog's look ---------------------------------------------------------------

  void sizeDialogShowsItsTextsInBothLanguages() {
    // The chooser owns this dialog and keeps it between showings; prepareForShowing sets its
    // starting values, as a real showing would.
    TResizeForm& form = blocks->pictureChooser()->resizeForm();
    form.prepareForShowing();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.resizeButton()->text(), QString("Größe verändern"));
    const QByteArray shots = qgetenv("BREVORA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) form.grab().save(QString::fromLocal8Bit(shots) + "/resize_de.png");

    QTranslator english;
    QVERIFY(english.load(QCoreApplication::applicationDirPath() + "/translations/brevora_pictures_en.qm"));
    QCoreApplication::installTranslator(&english);
    // Sent straight to the form so it re-reads its texts from the installed translator before the
    // checks below.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&form, &change);
    QCOMPARE(form.windowTitle(), QString("Picture"));
    QCOMPARE(form.qualityLabel()->text(), QString("Picturequality (Compression) 80%"));
    QCOMPARE(form.resizeButton()->text(), QString("Yes"));
    QCOMPARE(form.keepButton()->text(), QString("No"));
    // Lets the longer English texts be laid out again before grabbing and measuring.
    QApplication::processEvents();
    if (!shots.isEmpty()) form.grab().save(QString::fromLocal8Bit(shots) + "/resize_en.png");
    // The dialog is as wide as its longest line needs: nothing is cut.
    for (QWidget* child : form.findChildren<QWidget*>())
      if (child->isVisible()) QVERIFY2(form.rect().contains(child->geometry()), qPrintable(child->objectName()));
    QCoreApplication::removeTranslator(&english);
    // A second LanguageChange after removing the translator brings the German texts back before
    // the form is hidden.
    QCoreApplication::sendEvent(&form, &change);
    form.hide();
  }
};

}  // namespace
}  // namespace brevora

int main(int argc, char** argv) {
  // Set before QApplication is built, so the platform plugin is chosen from it and the tests need
  // no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  brevora::PicturesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "pictures_test.moc"
