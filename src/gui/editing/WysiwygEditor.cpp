// The visual editor of a news block's text.
#include "WysiwygEditor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "EditingSupport.h"
#include "LinkForm.h"
#include "WysiwygHtmlImport.h"
#include "WysiwygHtmlWriter.h"
#include "common/DialogService.h"
#include "common/Icons.h"

namespace brevora {

namespace {

// A dynamic property that holds each tool button's name. toolButton() finds buttons by this
// property, so the names passed to addTool are the keys that the rest of the page uses.
const char* const kToolProperty = "brevoraTool";
// The tool bar's pictures come from the program's icon set; the colour tool shows the
// colour chosen last in its bar.
QIcon ToolIcon(const QString& name, const QColor& colourBar = QColor(0xC0, 0, 0)) {
  // Maps tool names to icon names where the two differ; any other name is used as its own icon
  // name.
  static const QHash<QString, QString> names = {
      {QStringLiteral("left"), QStringLiteral("align-left")},     {QStringLiteral("center"), QStringLiteral("align-center")},
      {QStringLiteral("right"), QStringLiteral("align-right")},   {QStringLiteral("justify"), QStringLiteral("align-justify")},
      {QStringLiteral("size"), QStringLiteral("font-size")}};
  const QIcon drawn = ProgramIcon(names.value(name, name));
  // Only the colour tool is redrawn; every other tool gets the program icon as it is.
  if (name != QLatin1String("color")) return drawn;
  QIcon icon;
  // Renders the icon at 18 and 36 pixels with device pixel ratios 1 and 2, so the bar stays sharp
  // on dense screens; for both, the painter works in 18 logical units.
  for (const int scale : {1, 2}) {
    QPixmap pixmap = drawn.pixmap(QSize(18 * scale, 18 * scale));
    pixmap.setDevicePixelRatio(scale);
    // Scaling the 24-unit drawing down to 18 units multiplies by 0.75. So 4..20 becomes 3..15 (x
    // 3, width 12), and 18..21.4 becomes 13.5..16.05 (y 13.5, height 2.55).
    QPainter painter(&pixmap);
    // The bar of the drawn icon, 4..20 by 18..21.4 of its 24 units.
    painter.fillRect(QRectF(3, 13.5, 12, 2.55), colourBar);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// A named anchor without a target counts as plain text here, not as a link.
bool IsLinkFormat(const QTextCharFormat& format) { return format.isAnchor() && !format.anchorHref().isEmpty(); }

// Takes link, link colour and underline off a format; its other formatting stays.
void ClearLinkProperties(QTextCharFormat& format) {
  // The properties are cleared rather than set to defaults, so the text falls back to the
  // document's colour and underline; the anchor name goes as well.
  for (const int property : {int(QTextFormat::IsAnchor), int(QTextFormat::AnchorHref), int(QTextFormat::AnchorName),
                             int(QTextFormat::ForegroundBrush), int(QTextFormat::FontUnderline),
                             int(QTextFormat::TextUnderlineStyle)})
    format.clearProperty(property);
}

// The run (stretch of one format) that holds the character at position, or none.
struct Run {
  // Document positions; end is one past the run's last character, and target stays empty unless
  // the run is a link.
  int start = -1;
  int end = -1;
  QString target;
  QTextCharFormat format;
  bool valid() const { return start >= 0; }
};

// Searches only the block that holds position. The block separator at a paragraph's end belongs to
// no fragment, so for a block "ab" at 0, position 2 gives an invalid run.
Run RunAt(const QTextDocument& document, int position) {
  const QTextBlock block = document.findBlock(position);
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (position >= fragment.position() && position < fragment.position() + fragment.length())
      return {fragment.position(), fragment.position() + fragment.length(),
              IsLinkFormat(fragment.charFormat()) ? fragment.charFormat().anchorHref() : QString(),
              fragment.charFormat()};
  }
  return {};
}

// A link may be made of several runs (a bold word in it); the whole link is one target.
Run WholeLinkAt(const QTextDocument& document, int position) {
  // Grows the run outward while the neighbouring run has the same target. Example: runs 4..8
  // (bold) and 8..12, both with the same target, give one run 4..12. A block separator ends the
  // growth, so a link found here never spans paragraphs.
  Run run = RunAt(document, position);
  if (!run.valid() || run.target.isEmpty()) return run;
  for (Run before = RunAt(document, run.start - 1); before.valid() && before.target == run.target;
       before = RunAt(document, before.start - 1))
    run.start = before.start;
  for (Run after = RunAt(document, run.end); after.valid() && after.target == run.target;
       after = RunAt(document, after.end))
    run.end = after.end;
  return run;
}

// Walks the runs from left to right and steps over block separators one position at a time. It
// returns the first link target it meets, or empty when the range holds no link.
QString FirstTarget(const QTextDocument& document, int start, int end) {
  for (int position = start; position < end;) {
    const Run run = RunAt(document, position);
    if (!run.valid()) {
      ++position;
      continue;
    }
    if (!run.target.isEmpty()) return run.target;
    position = run.end;
  }
  return {};
}

// An address without a known scheme is a web address.
QString CompletedAddress(const QString& address) {
  const QString upper = address.toUpper();
  if (upper.contains(QLatin1String("HTTP://")) || upper.contains(QLatin1String("HTTPS://")) ||
      upper.contains(QLatin1String("MAILTO:")))
    return address;
  return QStringLiteral("http://") + address;
}

// Any style other than the three bullet styles counts as numbered, so lettered and Roman lists
// check the numbering button.
bool IsNumberedStyle(QTextListFormat::Style style) {
  return style != QTextListFormat::ListDisc && style != QTextListFormat::ListCircle &&
         style != QTextListFormat::ListSquare;
}

// Writes the block format only when there is an indent to clear, so blocks without an indent are
// left unchanged.
void ResetIndent(const QTextBlock& block) {
  QTextBlockFormat format = block.blockFormat();
  if (format.indent() == 0) return;
  format.setIndent(0);
  QTextCursor(block).setBlockFormat(format);
}

}  // namespace

// --- The text control ------------------------------------------------------------------------

QMimeData* WysiwygTextEdit::createMimeDataFromSelection() const {
  // Copies carry our own HTML, which the page reads back without loss.
  auto* data = new QMimeData;
  // The selection goes into a scratch document that has the editor's default font, so
  // WriteWysiwygHtml reads it with the same base font as in the editor. The plain text goes along
  // for targets that take no HTML.
  const QTextDocumentFragment fragment = textCursor().selection();
  QTextDocument scratch;
  scratch.setDefaultFont(document()->defaultFont());
  QTextCursor(&scratch).insertFragment(fragment);
  data->setHtml(WriteWysiwygHtml(scratch));
  data->setText(fragment.toPlainText());
  return data;
}

void WysiwygTextEdit::insertFromMimeData(const QMimeData* source) {
  // HTML the page could not write back (tables, pictures, styles) comes in as plain text.
  if (source->hasHtml()) {
    // PrepareWysiwygImport decides whether the HTML can be edited. It is the prepared HTML that is
    // inserted, and NormalizeWysiwygFormats then runs over the whole document, not only over the
    // pasted part.
    const WysiwygImport prepared = PrepareWysiwygImport(source->html());
    if (prepared.editable) {
      textCursor().insertFragment(QTextDocumentFragment::fromHtml(prepared.html, document()));
      NormalizeWysiwygFormats(*document());
      ensureCursorVisible();
      return;
    }
  }
  // Also used when the source has no HTML at all; a source with neither HTML nor text inserts
  // nothing.
  if (source->hasText()) {
    textCursor().insertText(source->text());
    ensureCursorVisible();
  }
}

void WysiwygTextEdit::keyPressEvent(QKeyEvent* event) {
  // Only printable characters and Enter end a link. Arrows, Backspace and key combinations that
  // yield control characters pass through unchanged.
  const bool typesText = !event->text().isEmpty() && event->text().at(0).isPrint();
  // This must run before the base class inserts the character, because the current character
  // format decides the format of the typed text.
  if (typesText || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) leaveLinkAtItsEnd();
  QTextEdit::keyPressEvent(event);
}

void WysiwygTextEdit::leaveLinkAtItsEnd() {
  // Text typed after a link, and the paragraph that Enter opens there, are plain, as in every
  // word processor; typed inside a link it stays part of it.
  QTextCursor cursor = textCursor();
  // With a selection, the typed text replaces it and takes its format from the selection, so
  // nothing is changed here.
  if (cursor.hasSelection()) return;
  QTextCharFormat format = cursor.charFormat();
  if (!format.isAnchor()) return;
  // cursor.charFormat() is the format of the character before the caret, and next's is the one
  // after it. Example: for a link "abc" at 0..3, a caret at 2 sees "c" with the same target and
  // stays in the link. A caret at 3 at the block end has no next character and leaves the link.
  if (!cursor.atBlockEnd()) {
    QTextCursor next = cursor;
    next.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat following = next.charFormat();
    if (following.isAnchor() && following.anchorHref() == format.anchorHref()) return;
  }
  // Only the format for typing changes; the link text already in the document keeps its link.
  ClearLinkProperties(format);
  setCurrentCharFormat(format);
}

void WysiwygTextEdit::focusOutEvent(QFocusEvent* event) {
  QTextEdit::focusOutEvent(event);
  // Another window or a drop-down taking the focus is no leaving of the control.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) emit exited();
}

// --- The page --------------------------------------------------------------------------------

WysiwygEditor::WysiwygEditor(QWidget* parent) : QWidget(parent) {
  // The layout, from top to bottom: the tool row (tool bar, size box, undo button), the hidden
  // note, and the text control, which takes all the remaining height.
  setObjectName(QStringLiteral("WysiwygEditor"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  toolPanel_ = new QWidget(this);
  toolPanel_->setObjectName(QStringLiteral("HTMLPanel"));
  auto* toolRow = new QHBoxLayout(toolPanel_);
  toolRow->setContentsMargins(0, 0, 0, 0);
  toolRow->setSpacing(4);
  toolBar_ = new QToolBar(toolPanel_);
  toolBar_->setIconSize(QSize(18, 18));
  toolRow->addWidget(toolBar_);

  addTool(QStringLiteral("bold"), ToolIcon(QStringLiteral("bold")), true)->setObjectName(QStringLiteral("btnBold"));
  addTool(QStringLiteral("italic"), ToolIcon(QStringLiteral("italic")), true)->setObjectName(QStringLiteral("btnItalic"));
  addTool(QStringLiteral("underline"), ToolIcon(QStringLiteral("underline")), true)
      ->setObjectName(QStringLiteral("btnUnderline"));
  addTool(QStringLiteral("color"), ToolIcon(QStringLiteral("color")), false)->setObjectName(QStringLiteral("SpeedButton2"));
  addTool(QStringLiteral("link"), ToolIcon(QStringLiteral("link")), false)->setObjectName(QStringLiteral("btnFontBackColor"));
  toolBar_->addSeparator();
  // An exclusive group: checking one alignment button unchecks the others, which showCaretFormat
  // relies on when it checks just one.
  alignments_ = new QButtonGroup(this);
  alignments_->setExclusive(true);
  const std::pair<const char*, const char*> alignButtons[] = {
      {"left", "btnLeft"}, {"center", "btnCenter"}, {"right", "btnRight"}, {"justify", "SpeedButton3"}};
  for (const auto& [name, objectName] : alignButtons) {
    QToolButton* button = addTool(QString::fromLatin1(name), ToolIcon(QString::fromLatin1(name)), true);
    button->setObjectName(QString::fromLatin1(objectName));
    alignments_->addButton(button);
  }
  toolBar_->addSeparator();
  addTool(QStringLiteral("bullets"), ToolIcon(QStringLiteral("bullets")), true)->setObjectName(QStringLiteral("btnBullets"));
  addTool(QStringLiteral("numbering"), ToolIcon(QStringLiteral("numbering")), true)
      ->setObjectName(QStringLiteral("btnNumbering"));
  toolBar_->addSeparator();
  addTool(QStringLiteral("size"), ToolIcon(QStringLiteral("size")), false)->setObjectName(QStringLiteral("SpeedButton1"));

  fontSize_ = new QComboBox(toolPanel_);
  fontSize_->setObjectName(QStringLiteral("cmbFontSize"));
  fontSize_->setEditable(false);
  // The box takes no focus, so choosing a size leaves the marked text selected; applyFontSize
  // hands the focus back to the text.
  fontSize_->setFocusPolicy(Qt::NoFocus);
  fontSize_->setMinimumWidth(64);
  // showCharFormat looks these texts up exactly. A size not in the list, such as 11, gives index
  // -1, and the box shows nothing.
  for (const int size : {8, 10, 12, 14, 16, 20, 24, 26, 28, 36, 48, 72}) fontSize_->addItem(QString::number(size));
  toolRow->addWidget(fontSize_);

  undoButton_ = new QToolButton(toolPanel_);
  undoButton_->setObjectName(QStringLiteral("UndoButton"));
  undoButton_->setIcon(ToolIcon(QStringLiteral("undo")));
  undoButton_->setIconSize(QSize(18, 18));
  undoButton_->setAutoRaise(true);
  undoButton_->setFocusPolicy(Qt::NoFocus);
  // Starts disabled. textChanged enables it; undo, importHtml, clearText and disableUndoButton
  // update it.
  undoButton_->setEnabled(false);
  toolRow->addWidget(undoButton_);
  toolRow->addStretch();
  layout->addWidget(toolPanel_);

  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("WysiwygNote"));
  note_->setWordWrap(true);
  note_->hide();
  layout->addWidget(note_);

  rve_ = new WysiwygTextEdit(this);
  rve_->setObjectName(QStringLiteral("rve"));
  rve_->setAcceptRichText(true);
  // Tab moves the focus on instead of inserting a tab character.
  rve_->setTabChangesFocus(true);
  QFont base(QStringLiteral("Arial"));
  base.setPointSize(kWysiwygDefaultPointSize);
  // This font's size is what showCharFormat shows for text without a point size of its own.
  rve_->document()->setDefaultFont(base);
  QPalette palette = rve_->palette();
  // Sets the palette's link colour; editLink also puts WysiwygLinkColour on the link text itself.
  palette.setColor(QPalette::Link, WysiwygLinkColour());
  rve_->setPalette(palette);
  layout->addWidget(rve_, 1);

  // Both pointers start at the same dialog; editLink works only through linkForm_.
  ownLinkForm_ = new LinkForm(this);
  linkForm_ = ownLinkForm_;

  connect(toolButton(QStringLiteral("bold")), &QToolButton::clicked, this, &WysiwygEditor::applyBold);
  connect(toolButton(QStringLiteral("italic")), &QToolButton::clicked, this, &WysiwygEditor::applyItalic);
  connect(toolButton(QStringLiteral("underline")), &QToolButton::clicked, this, &WysiwygEditor::applyUnderline);
  connect(toolButton(QStringLiteral("color")), &QToolButton::clicked, this, &WysiwygEditor::chooseColour);
  connect(toolButton(QStringLiteral("link")), &QToolButton::clicked, this, &WysiwygEditor::editLink);
  connect(toolButton(QStringLiteral("left")), &QToolButton::clicked, this, [this] { applyAlignment(Qt::AlignLeft); });
  connect(toolButton(QStringLiteral("center")), &QToolButton::clicked, this, [this] { applyAlignment(Qt::AlignHCenter); });
  connect(toolButton(QStringLiteral("right")), &QToolButton::clicked, this, [this] { applyAlignment(Qt::AlignRight); });
  connect(toolButton(QStringLiteral("justify")), &QToolButton::clicked, this, [this] { applyAlignment(Qt::AlignJustify); });
  connect(toolButton(QStringLiteral("bullets")), &QToolButton::clicked, this, &WysiwygEditor::setBullets);
  connect(toolButton(QStringLiteral("numbering")), &QToolButton::clicked, this, &WysiwygEditor::setNumbering);
  // The size tool only opens the size box's list; the chosen size arrives through activated.
  connect(toolButton(QStringLiteral("size")), &QToolButton::clicked, fontSize_, &QComboBox::showPopup);
  // activated comes only from a choice made by the user; the index changes made in showCharFormat
  // do not emit it.
  connect(fontSize_, &QComboBox::activated, this, &WysiwygEditor::applyFontSize);
  connect(undoButton_, &QToolButton::clicked, this, &WysiwygEditor::undo);

  // contentsChanged also fires for loading, clearing and list splitting; textChanged filters those
  // out through loading_.
  connect(rve_->document(), &QTextDocument::contentsChanged, this, &WysiwygEditor::textChanged);
  // A change of character format refreshes the size box and the bold, italic and underline
  // buttons. A caret move also refreshes the alignment and list buttons.
  connect(rve_, &QTextEdit::currentCharFormatChanged, this, &WysiwygEditor::showCharFormat);
  connect(rve_, &QTextEdit::cursorPositionChanged, this, &WysiwygEditor::showCaretFormat);
  connect(rve_, &WysiwygTextEdit::exited, this, &WysiwygEditor::exited);

  retranslate();
  // Sets the buttons for the empty document.
  showCaretFormat();
}

// Every tool goes onto toolBar_ and carries its name in kToolProperty; this is how toolButton
// finds it.
QToolButton* WysiwygEditor::addTool(const QString& name, const QIcon& icon, bool checkable) {
  auto* button = new QToolButton(toolBar_);
  button->setIcon(icon);
  button->setIconSize(QSize(18, 18));
  button->setAutoRaise(true);
  button->setCheckable(checkable);
  button->setProperty(kToolProperty, name);
  // The marked text keeps the focus while a tool is clicked.
  button->setFocusPolicy(Qt::NoFocus);
  toolBar_->addWidget(button);
  return button;
}

QToolButton* WysiwygEditor::toolButton(const QString& name) const {
  // Linear search over all tool buttons; returns null for a name that no button carries.
  for (QToolButton* button : toolBar_->findChildren<QToolButton*>())
    if (button->property(kToolProperty).toString() == name) return button;
  return nullptr;
}

void WysiwygEditor::retranslate() {
  const std::pair<const char*, QString> hints[] = {
      {"bold", tr("Fettdruck")},
      {"italic", tr("Kursiv")},
      {"underline", tr("Unterstrichen")},
      {"color", tr("Textfarbe")},
      {"link", QString()},
      {"left", tr("Linksbündig")},
      {"center", tr("Zentriert")},
      {"right", tr("Rechtsbündig")},
      {"justify", QString()},
      {"bullets", tr("Aufzählung mit Punkten")},
      {"numbering", tr("Nummerierte Aufzählung")},
      {"size", tr("Schriftgrösse", "button that opens the size box")},
  };
  // Every name in this table must be one that was added in the constructor, because the lookup's
  // result is used without a check.
  for (const auto& [name, hint] : hints) toolButton(QString::fromLatin1(name))->setToolTip(hint);
  fontSize_->setToolTip(tr("Schriftgrösse", "size box"));
  undoButton_->setToolTip(tr("Undo"));
  // Sets the note again from the stored state, so its text follows the new language as well.
  setReadOnlyText(readOnly_, obstacle_, flattened_);
}

void WysiwygEditor::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QWidget::changeEvent(event);
}

// --- Text in and out ---------------------------------------------------------------------------

void WysiwygEditor::importHtml(const QString& html, const QString& baseFolder) {
  // Prepared once: its HTML is loaded, and its editable flag, obstacle and flattened flag set the
  // read-only state.
  const WysiwygImport prepared = PrepareWysiwygImport(html);
  // loading_ keeps textChanged from counting the document's replacement as an edit.
  loading_ = true;
  LoadWysiwygDocument(*rve_->document(), prepared.html,
                      baseFolder.isEmpty() ? QUrl() : QUrl::fromLocalFile(baseFolder));
  loading_ = false;
  setReadOnlyText(!prepared.editable, prepared.obstacle, prepared.flattened);
  rve_->moveCursor(QTextCursor::Start);
  // A freshly loaded text has nothing of the user's to undo.
  undoButton_->setEnabled(false);
  showCaretFormat();
}

QString WysiwygEditor::exportHtml() {
  // Lists are split first, so that the written HTML and the editor show the same numbering.
  splitBrokenLists();
  return WriteWysiwygHtml(*rve_->document());
}

void WysiwygEditor::clearText() {
  loading_ = true;
  rve_->clear();
  // The undo history is cleared too, so undo cannot bring back the previous text.
  rve_->document()->clearUndoRedoStacks();
  loading_ = false;
  // A cleared text is editable again and has no obstacle.
  setReadOnlyText(false, QString());
  undoButton_->setEnabled(false);
  showCaretFormat();
}

void WysiwygEditor::setReadOnlyText(bool readOnly, const QString& obstacle, bool flattened) {
  readOnly_ = readOnly;
  obstacle_ = obstacle;
  flattened_ = flattened;
  rve_->setReadOnly(readOnly);
  // The tool bar and the size box follow the read-only state; the undo button is handled
  // elsewhere.
  toolBar_->setEnabled(!readOnly);
  fontSize_->setEnabled(!readOnly);
  // The note's look is a style sheet, which starts Qt's style-sheet machinery: it is given
  // when the note is first needed, not with every start.
  if (readOnly && note_->styleSheet().isEmpty())
    note_->setStyleSheet(QStringLiteral("background: #FFF4CE; border: 1px solid #E0C060; padding: 4px; color: #4A3B00;"));
  note_->setVisible(readOnly);
  // The flattened message comes first: a flattened text shows it even when an obstacle is set as
  // well. In the other message, the obstacle is HTML-escaped before it goes into the label.
  if (readOnly && flattened)
    note_->setText(tr("Dieser Text ist tiefer verschachtelt, als die WYSIWYG-Ansicht darstellen kann (mehr als %1 "
                      "Ebenen). Er wird hier vereinfacht und nur zum Lesen angezeigt, damit nichts verloren geht. "
                      "Bitte bearbeiten Sie ihn auf der Seite HTML.")
                       .arg(kMaxWysiwygNesting));
  else if (readOnly)
    note_->setText(tr("Dieser Text enthält HTML, das die WYSIWYG-Ansicht nicht darstellen kann (%1). Er wird hier nur "
                      "angezeigt, damit nichts verloren geht. Bitte bearbeiten Sie ihn auf der Seite HTML.")
                       .arg(obstacle.toHtmlEscaped()));
}

void WysiwygEditor::disableUndoButton() { undoButton_->setEnabled(false); }

void WysiwygEditor::textChanged() {
  // While loading_ is set, a change sets no changed_, enables no undo and emits no edited.
  if (loading_) return;
  // changed_ stays true once it is set; splitBrokenLists uses it to tell an edited text from a
  // merely loaded one.
  changed_ = true;
  undoButton_->setEnabled(true);
  emit edited();
}

void WysiwygEditor::undo() {
  rve_->undo();
  // After each undo, the button follows the document's own undo state, so it turns itself off when
  // nothing is left to undo.
  undoButton_->setEnabled(rve_->document()->isUndoAvailable());
}

// --- Character formatting ------------------------------------------------------------------------

void WysiwygEditor::mergeFormat(const QTextCharFormat& format) {
  // With marked text the change applies to it; with a caret only, to the text typed next.
  rve_->mergeCurrentCharFormat(format);
  // The buttons are refreshed at once with the resulting format.
  showCharFormat(rve_->currentCharFormat());
}

void WysiwygEditor::applyBold(bool on) {
  QTextCharFormat format;
  // Switching bold off sets Normal weight, so a semi-bold marked text becomes normal as well.
  format.setFontWeight(on ? QFont::Bold : QFont::Normal);
  mergeFormat(format);
}

void WysiwygEditor::applyItalic(bool on) {
  QTextCharFormat format;
  format.setFontItalic(on);
  mergeFormat(format);
}

void WysiwygEditor::applyUnderline(bool on) {
  QTextCharFormat format;
  format.setFontUnderline(on);
  mergeFormat(format);
}

void WysiwygEditor::chooseColour() {
  const QTextCharFormat current = rve_->currentCharFormat();
  // The colour dialog starts with the text's own colour if it has one, and otherwise with the
  // palette's text colour.
  const QColor preset = current.hasProperty(QTextFormat::ForegroundBrush) ? current.foreground().color()
                                                                          : palette().color(QPalette::Text);
  const QColor chosen = Dialogs().chooseColor(this, preset);
  // An invalid colour leaves both the text and the tool's icon unchanged.
  if (!chosen.isValid()) return;
  QTextCharFormat format;
  format.setForeground(chosen);
  mergeFormat(format);
  // The colour tool's bar is redrawn in the chosen colour, so the tool shows the last choice.
  toolButton(QStringLiteral("color"))->setIcon(ToolIcon(QStringLiteral("color"), chosen));
}

void WysiwygEditor::applyFontSize(int index) {
  // sizeGuard_ is set while showCharFormat updates the box; a negative index means that no item is
  // chosen.
  if (sizeGuard_ || index < 0) return;
  bool number = false;
  // Every item is a number; the fallback to kWysiwygDefaultPointSize applies only to text that
  // does not parse.
  const int size = fontSize_->itemText(index).toInt(&number);
  QTextCharFormat format;
  format.setFontPointSize(number ? size : kWysiwygDefaultPointSize);
  mergeFormat(format);
  // Hands the focus back to the text control; this is skipped while the window is hidden.
  if (window()->isVisible()) rve_->setFocus(Qt::OtherFocusReason);
}

void WysiwygEditor::editLink() {
  QTextDocument& document = *rve_->document();
  const QTextCursor cursor = rve_->textCursor();
  // Start and end are equal when there is only a caret.
  int start = cursor.selectionStart();
  int end = cursor.selectionEnd();
  // The selection grows over whole links: a start at the very end of a run belongs to the
  // next run, an end at the very beginning of a run to the previous one.
  const Run startRun = WholeLinkAt(document, start);
  if (startRun.valid() && !startRun.target.isEmpty()) start = startRun.start;
  // end - 1 is the last marked character. Example: for a link at 5..10, the selection 7..8 becomes
  // 5..10, and the selection 2..6 becomes 2..10. With a caret at 0, no end run is looked up.
  const Run endRun = end > 0 ? WholeLinkAt(document, end - 1) : Run();
  if (endRun.valid() && !endRun.target.isEmpty() && endRun.end >= end) end = endRun.end;
  QTextCursor widened(&document);
  widened.setPosition(start);
  widened.setPosition(end, QTextCursor::KeepAnchor);
  // The widened selection is shown before the dialog opens, so the user sees what the link will
  // cover.
  rve_->setTextCursor(widened);

  // The field starts with the first link target in the range, or empty when the range holds none.
  linkForm_->linkEdit()->setText(FirstTarget(document, start, end));
  if (Dialogs().exec(linkForm_) != QDialog::Accepted) return;
  // An address of blanks only counts as empty: it removes the link.
  const QString entered = linkForm_->address().trimmed();
  const QString address = entered.isEmpty() ? QString() : CompletedAddress(entered);

  // With only a caret there is no link to remove, so an empty address just beeps. Otherwise, the
  // text "New link" is inserted as a link and keeps the caret's other formatting.
  if (start == end) {
    if (address.isEmpty()) {
      QApplication::beep();
      return;
    }
    const QTextCharFormat before = rve_->currentCharFormat();
    QTextCharFormat link = before;
    link.setAnchor(true);
    link.setAnchorHref(address);
    link.setForeground(WysiwygLinkColour());
    link.setFontUnderline(true);
    widened.insertText(QStringLiteral("New link"), link);
    rve_->setTextCursor(widened);
    // Sets the typing format back, so text typed after the new link is not part of it.
    rve_->setCurrentCharFormat(before);
    return;
  }

  // One edit block, so a single undo takes back the whole link change.
  widened.beginEditBlock();
  if (!address.isEmpty()) {
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(address);
    link.setForeground(WysiwygLinkColour());
    link.setFontUnderline(true);
    // Merging keeps bold, size and the other formatting of the marked text. Link, colour and
    // underline are laid over the whole range, even over runs that linked to another target.
    widened.mergeCharFormat(link);
  } else {
    // Every run loses link, link colour and underline; its other formatting stays.
    for (int position = start; position < end;) {
      const Run run = RunAt(document, position);
      if (!run.valid()) {
        ++position;
        continue;
      }
      // Each run is cut to the range. Example: a run 3..12 with the range 5..12 is changed only
      // from 5 to 12.
      const int from = std::max(run.start, start);
      const int to = std::min(run.end, end);
      QTextCursor part(&document);
      part.setPosition(from);
      part.setPosition(to, QTextCursor::KeepAnchor);
      // Starts from the run's full format, because setCharFormat replaces the format instead of
      // merging; this keeps formatting such as bold.
      QTextCharFormat format = run.format;
      ClearLinkProperties(format);
      part.setCharFormat(format);
      position = to;
    }
  }
  widened.endEditBlock();
  // The buttons follow the new format, for example underline turns off after a link is removed.
  showCharFormat(rve_->currentCharFormat());
}

// --- Paragraph formatting --------------------------------------------------------------------------

void WysiwygEditor::applyAlignment(Qt::Alignment alignment) {
  // QTextEdit::setAlignment applies to every paragraph of the selection; after it, the buttons are
  // refreshed.
  rve_->setAlignment(alignment);
  showCaretFormat();
}

void WysiwygEditor::setBullets(bool on) {
  // The button is checkable: checked makes a bullet list, and unchecked removes any list from the
  // marked paragraphs, numbered ones included.
  if (on)
    applyList(QTextListFormat::ListDisc);
  else
    removeList();
}

void WysiwygEditor::setNumbering(bool on) {
  if (on)
    applyList(QTextListFormat::ListDecimal);
  else
    removeList();
}

void WysiwygEditor::applyList(QTextListFormat::Style style) {
  QTextDocument& document = *rve_->document();
  QTextCursor cursor = rve_->textCursor();
  const QTextBlock first = document.findBlock(cursor.selectionStart());
  const QTextBlock last = document.findBlock(cursor.selectionEnd());
  // Only top-level lists (indent 1) of the same style count; a nested list or a list of another
  // style never takes the paragraphs in.
  auto matches = [style](const QTextBlock& block) {
    const QTextList* list = block.isValid() ? block.textList() : nullptr;
    return list && list->format().style() == style && list->format().indent() == 1;
  };
  // A list of the same kind right before, inside or right after the marked paragraphs takes
  // them in, so that its numbering goes on; otherwise a new list starts at 1.
  QTextList* list = nullptr;
  // The search order is the paragraph before, then the marked ones, then the paragraph after, and
  // the first match wins. Example: if the paragraph before is item 3 of a numbered list, the
  // marked paragraphs become items 4, 5 and so on.
  if (matches(first.previous())) list = first.previous().textList();
  for (QTextBlock block = first; !list && block.isValid(); block = block.next()) {
    if (matches(block)) list = block.textList();
    if (block == last) break;
  }
  if (!list && matches(last.next())) list = last.next().textList();

  cursor.beginEditBlock();
  // When nothing matched, the first block creates the list and every later block joins it; a block
  // in another list leaves that list first.
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    if (!list) {
      QTextListFormat format;
      format.setStyle(style);
      format.setIndent(1);
      list = QTextCursor(block).createList(format);
    } else if (block.textList() != list) {
      if (QTextList* old = block.textList()) old->remove(block);
      list->add(block);
    }
    // The list's own indent places the items, so each block's indent is set to zero.
    ResetIndent(block);
    if (block == last) break;
  }
  cursor.endEditBlock();
  // Moving blocks between lists can leave gaps in them, and splitting restarts the numbering after
  // each gap.
  splitBrokenLists();
  showCaretFormat();
}

void WysiwygEditor::removeList() {
  QTextDocument& document = *rve_->document();
  QTextCursor cursor = rve_->textCursor();
  // Covers every paragraph the selection touches, including the one that holds its end.
  const QTextBlock first = document.findBlock(cursor.selectionStart());
  const QTextBlock last = document.findBlock(cursor.selectionEnd());
  cursor.beginEditBlock();
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    if (QTextList* list = block.textList()) {
      // The paragraph stays but leaves its list; a list that loses an inner item goes on counting
      // across the gap until splitBrokenLists runs.
      list->remove(block);
      ResetIndent(block);
    }
    if (block == last) break;
  }
  cursor.endEditBlock();
  splitBrokenLists();
  showCaretFormat();
}

void WysiwygEditor::splitBrokenLists() {
  // Qt keeps counting a list across paragraphs taken out of it; a mail program starts every
  // list element at 1. Items after such a gap become a list of their own, in the editor too.
  QTextDocument& document = *rve_->document();
  // lastItem keeps the block number of each list's last item seen so far. Example: a list with
  // items in blocks 2, 3 and 6 has a gap before 6, so block 6 is a restart.
  std::map<QTextList*, int> lastItem;
  std::vector<QTextBlock> restarts;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextList* list = block.textList();
    if (!list) continue;
    const auto seen = lastItem.find(list);
    if (seen != lastItem.end() && seen->second != block.blockNumber() - 1) restarts.push_back(block);
    lastItem[list] = block.blockNumber();
  }
  if (restarts.empty()) return;
  const bool wasLoading = loading_;
  // A loaded text with gaps is split without setting changed_ or enabling undo; after an edit, the
  // split counts as part of the edit.
  loading_ = !changed_;  // splitting an unedited text is no edit of it
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  for (const QTextBlock& restart : restarts) {
    QTextList* old = restart.textList();
    const QTextListFormat format = old->format();
    // A new list with the old format starts at the restart block, and each following item of the
    // old list joins it, up to the first block that is not in the old list. Example: with items in
    // blocks 6, 7 and 9, blocks 6 and 7 move, and block 9 waits for its own restart.
    QTextList* fresh = QTextCursor(restart).createList(format);
    for (QTextBlock next = restart.next(); next.isValid() && next.textList() == old; next = next.next()) fresh->add(next);
  }
  cursor.endEditBlock();
  loading_ = wasLoading;
}

// --- The caret's formatting on the buttons -----------------------------------------------------------

void WysiwygEditor::showCharFormat(const QTextCharFormat& format) {
  sizeGuard_ = true;
  // Without a point size of its own, the text shows the document's default size. The value is
  // rounded: 10.5 points shows as 11, which is not in the list, so the box goes blank.
  const double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                        : rve_->document()->defaultFont().pointSizeF();
  fontSize_->setCurrentIndex(fontSize_->findText(QString::number(qRound(points))));
  // Any weight above Medium counts as bold, so semi-bold and heavier check the button.
  toolButton(QStringLiteral("bold"))->setChecked(format.fontWeight() > QFont::Medium);
  toolButton(QStringLiteral("italic"))->setChecked(format.fontItalic());
  toolButton(QStringLiteral("underline"))->setChecked(format.fontUnderline());
  sizeGuard_ = false;
}

void WysiwygEditor::showCaretFormat() {
  const QTextCursor cursor = rve_->textCursor();
  const QTextBlock block = cursor.block();
  // Only the horizontal flags count; left is shown when none of the tested flags is set.
  const Qt::Alignment horizontal = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
  QString alignment = QStringLiteral("left");
  // Centre is tested before justify, and justify before right.
  if (horizontal & Qt::AlignHCenter)
    alignment = QStringLiteral("center");
  else if (horizontal & Qt::AlignJustify)
    alignment = QStringLiteral("justify");
  else if (horizontal & (Qt::AlignRight | Qt::AlignTrailing))
    alignment = QStringLiteral("right");
  // Checking this button makes the exclusive group uncheck the other alignment buttons.
  toolButton(alignment)->setChecked(true);

  const QTextList* list = block.textList();
  // Outside a list both buttons are off; inside one, the list's style decides which of the two is
  // checked.
  const bool numbered = list && IsNumberedStyle(list->format().style());
  toolButton(QStringLiteral("bullets"))->setChecked(list && !numbered);
  toolButton(QStringLiteral("numbering"))->setChecked(numbered);
  // Ends with the character format, so the size box and the style buttons follow the caret as
  // well.
  showCharFormat(rve_->currentCharFormat());
}

}  // namespace brevora
