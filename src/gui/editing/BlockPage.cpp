// The block list and block editor page.
#include "BlockPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "HtmlSourceEditor.h"
#include "PictureChooser.h"
#include "PicturePreview.h"
#include "WysiwygEditor.h"
#include "common/DialogService.h"
#include "common/FailureText.h"
#include "common/Text1252.h"
#include "platform/AppPaths.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {
// Indexes of the two tabs of editorPages_, in the order buildEditor adds them. editorPageChanged
// compares the new index with kWysiwygPage to tell which editor was left.
constexpr int kWysiwygPage = 0;
constexpr int kHtmlPage = 1;

// "temp.htm" holds the text between the two editors: Windows-1252 lines ended by CR LF.
std::string TempHtmBytes(const QString& text) {
  // Each line split at LF gets CR LF appended, the last line included, so "a\nb" becomes
  // "a\r\nb\r\n" and an empty text becomes "\r\n".
  std::string bytes;
  for (const QString& line : text.split(QLatin1Char('\n'))) bytes += ToCp1252(line) + "\r\n";
  return bytes;
}

// Reverses TempHtmBytes. "a\r\nb\r\n" turns into "a\nb\n", and the chop drops the trailing LF that
// TempHtmBytes added to the last line, giving "a\nb" again; "\r\n" comes back as an empty text.
QString TempHtmText(const std::string& bytes) {
  QString text = FromCp1252(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text;
}
}  // namespace

// Builds the fixed-width list column (list, four buttons, overview options) at the left and the
// block editor at the right. retranslate gives every control its text before loadFromSession fills
// the overview controls from the session design.
BlockPage::BlockPage(NewsletterSession& session, QWidget* parent) : GradientWidget(parent), session_(session) {
  setObjectName(QStringLiteral("BlockPage"));
  auto* layout = new QHBoxLayout(this);

  auto* listColumn = new QVBoxLayout;
  listLabel_ = new QLabel(this);
  blockList_ = new QListWidget(this);
  blockList_->setObjectName(QStringLiteral("ListBox1"));
  blockList_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Lets eventFilter see the list's focus events, so the editor is stored before a click changes
  // the row.
  blockList_->installEventFilter(this);
  listColumn->addWidget(listLabel_);
  listColumn->addWidget(blockList_, 1);

  newButton_ = new QPushButton(this);
  deleteButton_ = new QPushButton(this);
  upButton_ = new QPushButton(this);
  downButton_ = new QPushButton(this);
  upButton_->setText(QStringLiteral("\u25B2"));
  downButton_->setText(QStringLiteral("\u25BC"));
  auto* commands = new QGridLayout;
  commands->addWidget(newButton_, 0, 0);
  commands->addWidget(deleteButton_, 0, 1);
  commands->addWidget(upButton_, 1, 0);
  commands->addWidget(downButton_, 1, 1);
  listColumn->addLayout(commands);

  overview_ = new QCheckBox(this);
  overview_->setObjectName(QStringLiteral("UebersichtCheckBox"));
  overview_->setProperty("onGradient", true);
  overviewHeading_ = new QLineEdit(this);
  overviewHeading_->setObjectName(QStringLiteral("Ubersichtedit"));
  numbering_ = new QCheckBox(this);
  numbering_->setObjectName(QStringLiteral("Nummerchk"));
  numbering_->setProperty("onGradient", true);
  listColumn->addSpacing(6);
  listColumn->addWidget(overview_);
  listColumn->addWidget(overviewHeading_);
  listColumn->addWidget(numbering_);

  auto* listPane = new QWidget(this);
  listPane->setLayout(listColumn);
  listPane->setFixedWidth(260);
  layout->addWidget(listPane);

  buildEditor();
  layout->addWidget(editorPanel_, 1);
  // The hidden editor keeps its place, so the list stays at the left edge without blocks.
  QSizePolicy editorPolicy = editorPanel_->sizePolicy();
  editorPolicy.setRetainSizeWhenHidden(true);
  editorPanel_->setSizePolicy(editorPolicy);

  connect(newButton_, &QPushButton::clicked, this, &BlockPage::newBlock);
  connect(deleteButton_, &QPushButton::clicked, this, &BlockPage::deleteBlock);
  connect(upButton_, &QPushButton::clicked, this, &BlockPage::moveUp);
  connect(downButton_, &QPushButton::clicked, this, &BlockPage::moveDown);
  // refreshing_ is set while refreshList rewrites the entries and the current row, so those
  // programmatic row changes never run selectBlock and never reload the editor.
  connect(blockList_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!refreshing_) selectBlock(row);
  });

  // The checkbox writes straight into the session design and shows or hides the heading field and
  // numbering box with it. loadFromSession applies the same visibility rule when a template is
  // loaded.
  connect(overview_, &QCheckBox::clicked, this, [this](bool checked) {
    session_.design.overview = checked;
    overviewHeading_->setVisible(checked);
    numbering_->setVisible(checked);
    markChanged();
  });
  connect(overviewHeading_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Design strings are held as Windows-1252 bytes: every edit is converted here, and
    // loadFromSession converts back with FromCp1252.
    session_.design.overviewHeading = ToCp1252(text);
    markChanged();
  });
  connect(numbering_, &QCheckBox::clicked, this, [this](bool checked) {
    session_.design.numbering = checked;
    markChanged();
  });

  // The editor starts hidden; showBlocksAfterLoad and newBlock show it once there is a block.
  editorPanel_->hide();
  retranslate();
  loadFromSession();
}

// Builds the fields, the picture group and the two editor tabs. Both editors use the HTML editor's
// link form. The edited signals and the two change flags decide which way syncBlockEditors copies
// the text.
void BlockPage::buildEditor() {
  editorPanel_ = new QWidget(this);
  editorPanel_->setObjectName(QStringLiteral("EditorPanel"));
  auto* grid = new QGridLayout(editorPanel_);
  grid->setContentsMargins(0, 0, 0, 0);

  headlineLabel_ = new QLabel(editorPanel_);
  headline_ = new QLineEdit(editorPanel_);
  headline_->setObjectName(QStringLiteral("HeadLineEdit"));
  headlineLabel_->setBuddy(headline_);
  linkTextLabel_ = new QLabel(editorPanel_);
  linkText_ = new QLineEdit(editorPanel_);
  linkText_->setObjectName(QStringLiteral("LinkTextEdit"));
  linkTextLabel_->setBuddy(linkText_);
  urlLabel_ = new QLabel(editorPanel_);
  url_ = new QLineEdit(editorPanel_);
  url_->setObjectName(QStringLiteral("URLEdit"));
  urlLabel_->setBuddy(url_);

  auto* fields = new QVBoxLayout;
  fields->addWidget(headlineLabel_);
  fields->addWidget(headline_);
  fields->addWidget(linkTextLabel_);
  fields->addWidget(linkText_);
  fields->addWidget(urlLabel_);
  fields->addWidget(url_);
  fields->addStretch();
  grid->addLayout(fields, 0, 0);

  pictureGroup_ = new QGroupBox(editorPanel_);
  auto* pictureLayout = new QGridLayout(pictureGroup_);
  picturePreview_ = new PicturePreview(pictureGroup_);
  picturePreview_->setObjectName(QStringLiteral("WebBrowser4"));
  picturePreview_->setFixedSize(120, 90);
  openPicture_ = new QPushButton(pictureGroup_);
  openPicture_->setObjectName(QStringLiteral("BitBtn2"));
  noPicture_ = new QPushButton(pictureGroup_);
  noPicture_->setObjectName(QStringLiteral("BitBtn5"));
  pictureChooser_ = new PictureChooser(session_, this);
  connect(pictureChooser_, &PictureChooser::documentChanged, this, &BlockPage::markChanged);
  connect(openPicture_, &QPushButton::clicked, this, [this] {
    // An empty optional from the chooser leaves the picture as it is here.
    if (const auto copy = pictureChooser_->ChoosePicture(PicturePlace::BlockPicture)) setPicture(*copy);
  });
  connect(noPicture_, &QPushButton::clicked, this, [this] {
    markChanged();
    // An empty path means no picture: setPicture disables both side buttons and clears the
    // preview.
    setPicture(std::string());
  });
  pictureLeft_ = new QRadioButton(pictureGroup_);
  pictureLeft_->setObjectName(QStringLiteral("RbPicLeft"));
  pictureLeft_->setProperty("onGradient", true);
  pictureRight_ = new QRadioButton(pictureGroup_);
  pictureRight_->setObjectName(QStringLiteral("RBPicRigth"));
  pictureRight_->setProperty("onGradient", true);
  pictureLayout->addWidget(picturePreview_, 0, 0, 4, 1);
  pictureLayout->addWidget(openPicture_, 0, 1);
  pictureLayout->addWidget(noPicture_, 1, 1);
  pictureLayout->addWidget(pictureLeft_, 2, 1);
  pictureLayout->addWidget(pictureRight_, 3, 1);
  grid->addWidget(pictureGroup_, 0, 1);
  grid->setColumnStretch(0, 1);

  editorPages_ = new QTabWidget(editorPanel_);
  editorPages_->setObjectName(QStringLiteral("pgc1"));
  // The HTML editor gets TempDir, the same folder through which throughTempHtm passes the text.
  htmlEditor_ = new HtmlSourceEditor(session_.paths().TempDir, editorPages_);
  wysiwyg_ = new WysiwygEditor(editorPages_);
  wysiwyg_->setLinkForm(htmlEditor_->linkForm());
  editorPages_->addTab(wysiwyg_, QStringLiteral("WYSIWYG"));
  editorPages_->addTab(htmlEditor_, QStringLiteral("HTML"));
  editorPages_->setCurrentIndex(kWysiwygPage);
  connect(editorPages_, &QTabWidget::currentChanged, this, &BlockPage::editorPageChanged);
  grid->addWidget(editorPages_, 1, 0, 1, 2);
  grid->setRowStretch(1, 1);

  // Field and side-button edits only emit documentChanged. The block itself reaches the session
  // later, in storeBlockEditor.
  for (QLineEdit* field : {headline_, linkText_, url_})
    connect(field, &QLineEdit::textEdited, this, &BlockPage::markChanged);
  connect(pictureLeft_, &QRadioButton::clicked, this, &BlockPage::markChanged);
  connect(pictureRight_, &QRadioButton::clicked, this, &BlockPage::markChanged);
  connect(htmlEditor_, &HtmlSourceEditor::edited, this, &BlockPage::markChanged);
  // An edit on one page makes that page the source of the next synchronisation.
  connect(htmlEditor_, &HtmlSourceEditor::edited, wysiwyg_, &WysiwygEditor::clearWysiwygChanged);
  connect(wysiwyg_, &WysiwygEditor::edited, this, [this] {
    htmlEditor_->clearSourceChanged();
    markChanged();
  });
  // Leaving the formatted text runs wysiwygLeft, which may write the working file.
  connect(wysiwyg_, &WysiwygEditor::exited, this, &BlockPage::wysiwygLeft);
}

void BlockPage::retranslate() {
  listLabel_->setText(tr("Newsmeldungen"));
  newButton_->setText(tr("Neue Meldung"));
  deleteButton_->setText(tr("Meldung löschen"));
  upButton_->setToolTip(tr("Meldung nach oben verschieben"));
  downButton_->setToolTip(tr("Meldung nach unten verschieben"));
  overview_->setText(tr("Artikelübersicht einblenden"));
  numbering_->setText(tr("Nummerierung"));
  headlineLabel_->setText(tr("Überschrift für die Newsmeldung"));
  linkTextLabel_->setText(tr("Text für den Link unter der Newsmeldung"));
  urlLabel_->setText(tr("Link-Adresse (URL)"));
  pictureGroup_->setTitle(tr("Bild"));
  openPicture_->setText(tr("Bild öffnen"));
  noPicture_->setText(tr("kein Bild verwenden"));
  pictureLeft_->setText(tr("Bild links vom Text"));
  pictureRight_->setText(tr("Bild rechts vom Text"));
  // Tab 0 is named by a literal index here. The tab names are not translated.
  editorPages_->setTabText(0, QStringLiteral("WYSIWYG"));
  editorPages_->setTabText(kHtmlPage, QStringLiteral("HTML"));
  htmlEditor_->retranslate();
  wysiwyg_->retranslate();
}

// A LanguageChange event reruns retranslate, so the texts follow a translator change at runtime.
void BlockPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  GradientWidget::changeEvent(event);
}

// TintOnGradient is run again for the four controls after every resize and show, with this page as
// its second argument.
void BlockPage::resizeEvent(QResizeEvent* event) {
  GradientWidget::resizeEvent(event);
  tintControls();
}

void BlockPage::showEvent(QShowEvent* event) {
  GradientWidget::showEvent(event);
  tintControls();
}

void BlockPage::tintControls() {
  for (QWidget* control : {static_cast<QWidget*>(pictureLeft_), static_cast<QWidget*>(pictureRight_),
                           static_cast<QWidget*>(overview_), static_cast<QWidget*>(numbering_)})
    TintOnGradient(control, this);
}

// Only the overview controls come from the design here. The block list and editor are filled by
// showBlocksAfterLoad.
void BlockPage::loadFromSession() {
  const NewsletterDesign& design = session_.design;
  const bool overview = design.overview;
  overview_->setChecked(overview);
  overviewHeading_->setText(FromCp1252(design.overviewHeading));
  numbering_->setChecked(design.numbering);
  overviewHeading_->setVisible(overview);
  numbering_->setVisible(overview);
}

// Every change on this page ends in this signal; the page keeps no changed flag of its own.
void BlockPage::markChanged() { emit documentChanged(); }

void BlockPage::showMessage(const WorkspaceMessage& message, MessageIcon icon) {
  // A message that tests false shows nothing. An error message always gets the error icon and
  // stays on top, whatever icon the caller passed.
  if (!message) return;
  MessageRequest request;
  request.caption = QString::fromStdString(message.caption);
  request.text = MessageText(message);
  request.icon = message.isError ? MessageIcon::Error : icon;
  request.alwaysOnTop = message.isError;
  Dialogs().message(this, request);
}

void BlockPage::refreshList() {
  refreshing_ = true;
  // The list is refreshed after every store: its entries are kept and only changed captions
  // rewritten, since making a thousand entries anew costs far more than comparing them.
  const std::vector<std::string>& captions = session_.workspace().Captions();
  // With 5 entries and 3 captions, the last two items are deleted and rows 0 to 2 are rewritten
  // only where the text differs. With 3 entries and 5 captions, rows 3 and 4 are collected and
  // added in one addItems call.
  const int count = static_cast<int>(captions.size());
  while (blockList_->count() > count) delete blockList_->takeItem(blockList_->count() - 1);
  QStringList added;
  for (int row = 0; row < count; ++row) {
    const QString caption = FromCp1252(captions[static_cast<std::size_t>(row)]);
    if (row >= blockList_->count()) {
      added << caption;
    } else if (QListWidgetItem* item = blockList_->item(row); item->text() != caption) {
      item->setText(caption);
    }
  }
  blockList_->addItems(added);
  // A selection of -1 sets no current row. clearSelection also removes any highlight that is left.
  blockList_->setCurrentRow(session_.workspace().Selection());
  if (session_.workspace().Selection() < 0) blockList_->clearSelection();
  refreshing_ = false;
}

bool BlockPage::eventFilter(QObject* watched, QEvent* event) {
  // Entering the list stores the editor under the block it shows, before a click on another
  // entry changes the selection. The focus that comes back when a window closes (a message
  // about this very store, say) is no entering: nothing was edited meanwhile.
  if (watched == blockList_ && event->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
    storeBlockEditor();
  // The filter never consumes the event, so the list still receives its focus.
  return GradientWidget::eventFilter(watched, event);
}

// Picture side is "right" only when the right button is checked, otherwise "left". The HTML comes
// from the source editor, so syncBlockEditors must run first for WYSIWYG edits to reach the block.
TNewsBlock BlockPage::editorBlock() const {
  TNewsBlock block;
  block.Headline = ToCp1252(headline_->text());
  block.PictureFile = pictureFile_;
  block.LinkText = ToCp1252(linkText_->text());
  block.LinkUrl = ToCp1252(url_->text());
  block.PictureSide = pictureRight_->isChecked() ? "right" : "left";
  block.TextHtml = htmlEditor_->storedText();
  return block;
}

bool BlockPage::editorIsEmpty() const {
  // The headline is not trimmed: a headline of blanks makes the block movable.
  const QString firstLine = htmlEditor_->text().section(QLatin1Char('\n'), 0, 0);
  // Only the first line of the source counts. "\nHello" with no headline and no picture counts as
  // empty, because its first line is "".
  return headline_->text().isEmpty() && firstLine.isEmpty() && pictureFile_.empty();
}

void BlockPage::storeBlockEditor() {
  // The editors are synchronised even when there is no working file. The store itself needs one.
  syncBlockEditors();
  if (session_.workingFile.empty()) return;
  const int page = editorPages_->currentIndex();
  // The list's row is made the workspace selection, so the editor is stored under the block it
  // shows.
  session_.workspace().Select(blockList_->currentRow());
  const WorkspaceMessage message =
      finishWrite(session_.workspace().StoreBlock(editorBlock(), session_.design, session_.workingFile));
  refreshList();
  // The tab that was shown before the store is shown again after refreshList.
  editorPages_->setCurrentIndex(page);
  showWriteResult(message);
}

WorkspaceMessage BlockPage::finishWrite(WorkspaceMessage message) {
  // Only a failed template write is handled here. The host is told through workingFileRefused. If
  // its handler moved session_.workingFile elsewhere, the template is rewritten there and that
  // result replaces the failure. Otherwise the failure goes on to be shown.
  if (!message.templateWriteFailed) return message;
  const fs::path refused = session_.workingFile;
  emit workingFileRefused(MessageText(message));
  if (session_.workingFile == refused) return message;
  // The blocks and design are intact: the new working file receives them.
  return session_.rewriteWorkingFile();
}

void BlockPage::showWriteResult(const WorkspaceMessage& message) {
  // A failed write is said once: the same failure on every later store would leave the user
  // nothing to do but click the message away again and again.
  if (!message) {
    lastWriteError_.clear();
    return;
  }
  // Two stores in a row that fail with the same text show one message. A successful store in
  // between clears lastWriteError_, so the next failure is shown again. Messages that are not
  // errors are always shown.
  if (message.isError && message.text == lastWriteError_) return;
  if (message.isError) lastWriteError_ = message.text;
  showMessage(message, MessageIcon::Error);
}

void BlockPage::replacePicture(const std::string& path) {
  // Unlike setPicture, this also marks the document changed.
  markChanged();
  setPicture(path);
}

void BlockPage::setPicture(const std::string& path) {
  // pictureFile_ keeps the path as stored in the block. The preview resolves it through
  // LocatePicture against the program folder.
  pictureFile_ = path;
  const bool hasPicture = !path.empty();
  pictureLeft_->setEnabled(hasPicture);
  pictureRight_->setEnabled(hasPicture);
  if (!hasPicture) {
    picturePreview_->clear();
    return;
  }
  // The preview shows the picture the outputs use, wherever it lies.
  picturePreview_->showFile(FromCp1252(LocatePicture(path, session_.paths().ProgramDir)));
}

void BlockPage::showBlock(const ShownBlock& shown) {
  // An incomplete block shows its message and leaves every field as it was.
  if (!shown.complete) {
    showMessage(shown.message, MessageIcon::Error);
    return;
  }
  const TNewsBlock& block = shown.block;
  headline_->setText(FromCp1252(block.Headline));
  setPicture(block.PictureFile);
  linkText_->setText(FromCp1252(block.LinkText));
  url_->setText(FromCp1252(block.LinkUrl));
  pictureRight_->setChecked(block.PictureSide == "right");
  // Any side other than "right", an empty one included, checks the left button.
  pictureLeft_->setChecked(block.PictureSide != "right");
  htmlEditor_->loadText(FromCp1252(block.TextHtml));
  // The loaded text is no user edit. The source flag is cleared before updateRve copies the text
  // into the WYSIWYG editor.
  htmlEditor_->clearSourceChanged();
  updateRve();
  // A long headline or address shows its beginning, not its end.
  for (QLineEdit* field : {headline_, linkText_, url_}) field->setCursorPosition(0);
}

QString BlockPage::throughTempHtm(const QString& text) const {
  // The editors hand the text over in a file, as the rest of the program reads it; when the
  // working folder refuses the file, the text goes over as it is rather than getting lost.
  const fs::path file = fs::path(session_.paths().TempDir) / "temp.htm";
  // A failed write hands the text over unchanged, and so does a failed read after a good write.
  if (!WriteFileAtomically(file, TempHtmBytes(text), Durability::WorkingCopy, ReadOnlyFile::Replace)) return text;
  const std::optional<std::string> bytes = ReadFileBytes(file);
  return bytes ? TempHtmText(*bytes) : text;
}

// Fills the WYSIWYG editor from the HTML source through temp.htm, with TempDir as the base folder,
// then removes temp.htm. A failed removal is ignored. The wait cursor covers the whole step.
void BlockPage::updateRve() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  wysiwyg_->importHtml(throughTempHtm(htmlEditor_->text()), FromNativePath(session_.paths().TempDir));
  std::error_code ignored;
  fs::remove(fs::path(session_.paths().TempDir) / "temp.htm", ignored);
  QApplication::restoreOverrideCursor();
}

void BlockPage::syncBlockEditors() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  wysiwyg_->disableUndoButton();
  const bool sourceChanged = htmlEditor_->sourceChanged();
  const bool wysiwygChanged = wysiwyg_->wysiwygChanged();
  // Only the source changed: HTML goes into the WYSIWYG editor. Only the WYSIWYG text changed: its
  // export goes into the source and the document is marked changed. Both or neither: nothing is
  // copied. Both flags are cleared in every case.
  if (sourceChanged && !wysiwygChanged) {
    wysiwyg_->importHtml(throughTempHtm(htmlEditor_->text()), FromNativePath(session_.paths().TempDir));
  } else if (wysiwygChanged && !sourceChanged) {
    // A change of the source text like any other: recorded as an undo snapshot.
    htmlEditor_->loadText(throughTempHtm(wysiwyg_->exportHtml()));
    markChanged();
  }
  htmlEditor_->clearSourceChanged();
  wysiwyg_->clearWysiwygChanged();
  QApplication::restoreOverrideCursor();
}

void BlockPage::editorPageChanged(int page) {
  // Only the page that was left is the source of the synchronisation.
  if (page == kWysiwygPage)
    wysiwyg_->clearWysiwygChanged();
  else
    htmlEditor_->clearSourceChanged();
  syncBlockEditors();
}

void BlockPage::wysiwygLeft() {
  // Leaving the formatted text with changes writes the template, as a safety copy.
  if (!wysiwyg_->wysiwygChanged() || session_.workingFile.empty()) return;
  syncBlockEditors();
  // A failed write is turned into a message marked templateWriteFailed, so finishWrite and
  // showWriteResult treat it like a failed store.
  const Outcome written = session_.writeWorkingFile();
  if (written) return;
  WorkspaceMessage failed;
  failed.caption = tr("Fehler").toStdString();
  failed.text = FailureSentence(written);
  failed.isError = true;
  failed.templateWriteFailed = true;
  failed.failure = written.failure();
  const WorkspaceMessage message = finishWrite(failed);
  refreshList();
  showWriteResult(message);
}

void BlockPage::selectBlock(int row) {
  // Synchronises the editors first, then starts a fresh undo history for the new block and clears
  // the preview. If nothing is selected afterwards, the workspace's message is shown as
  // information and the fields stay as they were.
  syncBlockEditors();
  htmlEditor_->setRecording(true);
  htmlEditor_->clearUndoHistory();
  picturePreview_->clear();
  session_.workspace().Select(row);
  const ShownBlock shown = session_.workspace().ShowSelectedBlock();
  if (session_.workspace().Selection() < 0) {
    showMessage(shown.message, MessageIcon::Information);
    return;
  }
  showBlock(shown);
}

void BlockPage::showBlocksAfterLoad() {
  // After a load, block 0 is selected. With no blocks the editor is hidden and emptied instead of
  // filled.
  session_.workspace().Select(0);
  refreshList();
  editorPanel_->setVisible(session_.workspace().BlockCount() > 0);
  if (session_.workspace().BlockCount() > 0)
    selectBlock(0);
  else
    emptyEditor();
}

void BlockPage::clearUndoHistory() { htmlEditor_->clearUndoHistory(); }

void BlockPage::showStoredBlock() {
  const int row = blockList_->currentRow();
  if (row < 0) return;
  // Block files are counted from 1 and rows from 0, so row 0 reads block file 1. A missing file
  // leaves the editor as it is.
  const fs::path file = session_.workspace().BlockFilePath(row + 1);
  std::error_code ignored;
  if (fs::exists(file, ignored)) showBlock(session_.workspace().ShowBlockFile(file));
}

void BlockPage::emptyEditor() {
  headline_->clear();
  linkText_->clear();
  setPicture(std::string());
  // The left side is the default for a block without a picture.
  pictureLeft_->setChecked(true);
  url_->clear();
  htmlEditor_->loadText(QString());
  // Both change flags are cleared, so the next synchronisation copies nothing out of the emptied
  // editors.
  htmlEditor_->clearSourceChanged();
  wysiwyg_->clearText();
  wysiwyg_->clearWysiwygChanged();
}

void BlockPage::newBlock() {
  // A full list refuses before anything is stored or marked changed.
  if (const WorkspaceMessage full = session_.workspace().NewBlockRefusal()) {
    showMessage(full, MessageIcon::Information);
    return;
  }
  // The current editor is stored under the old selection before NewBlock adds the new block, which
  // then starts with empty editors.
  markChanged();
  clearUndoHistory();
  storeBlockEditor();
  // The selection is set from the list again, because storeBlockEditor returns before selecting
  // when there is no working file.
  session_.workspace().Select(blockList_->currentRow());
  const WorkspaceMessage refused = session_.workspace().NewBlock();
  if (refused) {
    showMessage(refused, MessageIcon::Information);
    return;
  }
  emptyEditor();
  refreshList();
  editorPanel_->show();
}

void BlockPage::deleteBlock() {
  // The deletion is marked changed and the undo history cleared before the workspace removes the
  // block.
  markChanged();
  clearUndoHistory();
  session_.workspace().Select(blockList_->currentRow());
  const WorkspaceMessage message =
      finishWrite(session_.workspace().DeleteBlock(session_.design, session_.workingFile));
  refreshList();
  // The editor hides when the last block is gone. A failed template write goes through the
  // once-only rule of showWriteResult, and any other message is shown as information.
  if (session_.workspace().BlockCount() == 0) editorPanel_->hide();
  if (message.templateWriteFailed) showWriteResult(message);
  else showMessage(message, MessageIcon::Information);
}

void BlockPage::moveBlock(bool up) {
  session_.workspace().Select(blockList_->currentRow());
  // The editor's emptiness is passed to MoveBlock. The change is marked only when the editor had
  // content and a block was selected.
  const bool empty = editorIsEmpty();
  const bool selected = session_.workspace().Selection() >= 0;
  const WorkspaceMessage message =
      finishWrite(session_.workspace().MoveBlock(up, empty, session_.design, session_.workingFile));
  if (!empty && selected) markChanged();
  refreshList();
  if (message.templateWriteFailed) showWriteResult(message);
  else showMessage(message, MessageIcon::Information);
}

void BlockPage::moveUp() { moveBlock(true); }
void BlockPage::moveDown() { moveBlock(false); }

}  // namespace brevora
