// The HTML source editor of a news block.
#include "HtmlSourceEditor.h"

#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "EditingSupport.h"
#include "LinkForm.h"
#include "common/DialogService.h"
#include "common/FailureText.h"
#include "common/Icons.h"
#include "editing/HtmlSourceEditing.h"

namespace brevora {

namespace {

// Dynamic property that holds each tool's name; toolButton() finds buttons by it.
const char* const kToolProperty = "brevoraTool";

// The icon of each tool, from the program's set.
QString ToolIconName(const QString& tool) {
  // A name missing from this table yields an empty string, which gives the empty icon name to
  // ProgramIcon.
  static const QHash<QString, QString> names = {
      {QStringLiteral("color"), QStringLiteral("color")},         {QStringLiteral("b"), QStringLiteral("bold")},
      {QStringLiteral("i"), QStringLiteral("italic")},            {QStringLiteral("u"), QStringLiteral("underline")},
      {QStringLiteral("left"), QStringLiteral("align-left")},     {QStringLiteral("right"), QStringLiteral("align-right")},
      {QStringLiteral("center"), QStringLiteral("align-center")}, {QStringLiteral("justify"), QStringLiteral("align-justify")},
      {QStringLiteral("li"), QStringLiteral("bullets")},          {QStringLiteral("blockquote"), QStringLiteral("indent")},
      {QStringLiteral("link"), QStringLiteral("link")},           {QStringLiteral("undo"), QStringLiteral("undo")}};
  return names.value(tool);
}

int SelectionStart(const QTextCursor& cursor) { return cursor.selectionStart(); }
// Zero when nothing is marked: for example, with start 4 and end 9 the length is 5.
int SelectionLength(const QTextCursor& cursor) { return cursor.selectionEnd() - cursor.selectionStart(); }

}  // namespace

// When tempDir is empty, the snapshot folder is the current directory. The tool row is not built
// here; buildTools adds it later. One LinkForm is created and reused for every link.
HtmlSourceEditor::HtmlSourceEditor(const std::string& tempDir, QWidget* parent)
    : QWidget(parent), undo_(tempDir.empty() ? std::filesystem::path(".") : std::filesystem::path(tempDir)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("Memo1"));
  // The editor's own undo would bypass the snapshots; Ctrl+Z is ours.
  memo_->setUndoRedoEnabled(false);
  memo_->setTabChangesFocus(true);
  memo_->installEventFilter(this);
  layout->addWidget(memo_, 1);
  // Every change of the text, whether typed, loaded or replaced, goes through textChanged and so
  // is offered to the snapshots.
  connect(memo_, &QPlainTextEdit::textChanged, this, &HtmlSourceEditor::textChanged);

  linkForm_ = new LinkForm(this);
}

// The toolBar_ check makes repeated calls harmless. The row is inserted at index 0 of the
// constructor's vertical layout, above the text. Colour and link pass null tags, so addTool
// connects nothing for them; they are connected below instead.
void HtmlSourceEditor::buildTools() {
  if (toolBar_) return;
  auto* toolRow = new QHBoxLayout;
  toolRow->setContentsMargins(0, 0, 0, 0);
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("ToolBar1"));
  toolBar_->setIconSize(QSize(18, 18));
  toolRow->addWidget(toolBar_);
  fontSize_ = new QComboBox(this);
  fontSize_->setObjectName(QStringLiteral("ComboBox1"));
  fontSize_->setMinimumWidth(120);
  toolRow->addWidget(fontSize_);
  toolRow->addStretch();
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, toolRow);

  addTool(QStringLiteral("color"), QStringLiteral("A"), nullptr, nullptr);
  addTool(QStringLiteral("b"), QStringLiteral("B"), "<b>", "</b>");
  addTool(QStringLiteral("i"), QStringLiteral("I"), "<i>", "</i>");
  addTool(QStringLiteral("u"), QStringLiteral("U"), "<u>", "</u>");
  toolBar_->addSeparator();
  addTool(QStringLiteral("left"), QStringLiteral("\u2190|"), "<div align=left>", "</div>");
  addTool(QStringLiteral("right"), QStringLiteral("|\u2192"), "<div align=right>", "</div>");
  addTool(QStringLiteral("center"), QStringLiteral("\u2192|\u2190"), "<center>", "</center>");
  addTool(QStringLiteral("justify"), QStringLiteral("|\u2261|"), "<div align=justify>", "</div>");
  toolBar_->addSeparator();
  addTool(QStringLiteral("li"), QStringLiteral("\u2022"), "<li>", "</li>");
  addTool(QStringLiteral("blockquote"), QStringLiteral("\u21E5"), "<blockquote>", "</blockquote>");
  addTool(QStringLiteral("link"), QStringLiteral("Link"), nullptr, nullptr);
  toolBar_->addSeparator();
  undoButton_ = new QToolButton(toolBar_);
  undoButton_->setObjectName(QStringLiteral("BackToolButton"));
  undoButton_->setText(QStringLiteral("\u21B6"));
  undoButton_->setIcon(ProgramIcon(QStringLiteral("undo")));
  undoButton_->setAutoRaise(true);
  toolBar_->addWidget(undoButton_);
  connect(undoButton_, &QToolButton::clicked, this, &HtmlSourceEditor::undoStep);

  connect(toolButton(QStringLiteral("color")), &QToolButton::clicked, this, &HtmlSourceEditor::insertColour);
  connect(toolButton(QStringLiteral("link")), &QToolButton::clicked, this, &HtmlSourceEditor::insertLink);
  connect(fontSize_, &QComboBox::activated, this, &HtmlSourceEditor::fontSizeChosen);
  // undo_ may already hold snapshots from before the tools existed, so the button state is set
  // now.
  refreshUndoButton();
  retranslateTools();
}

void HtmlSourceEditor::showEvent(QShowEvent* event) {
  buildTools();
  QWidget::showEvent(event);
}

QComboBox* HtmlSourceEditor::fontSizeList() {
  buildTools();
  return fontSize_;
}

QToolButton* HtmlSourceEditor::undoButton() {
  buildTools();
  return undoButton_;
}

QToolButton* HtmlSourceEditor::addTool(const QString& name, const QString& label, const char* opening,
                                       const char* closing) {
  auto* button = new QToolButton(toolBar_);
  button->setText(label);  // shown only when the icon is missing
  button->setIcon(ProgramIcon(ToolIconName(name)));
  button->setAutoRaise(true);
  button->setProperty(kToolProperty, name);
  button->setMinimumWidth(26);
  // The marked text must keep the focus while a tool is clicked.
  button->setFocusPolicy(Qt::NoFocus);
  toolBar_->addWidget(button);
  // Tools without tags get no wrapping connection; when opening is given, closing must be given
  // too.
  if (opening) {
    const std::string open = opening;
    const std::string close = closing;
    // The tags are copied into the lambda as std::string.
    connect(button, &QToolButton::clicked, this, [this, open, close] { wrapSelection(open, close); });
  }
  return button;
}

// The undo button carries no tool property, so it never matches a name.
QToolButton* HtmlSourceEditor::toolButton(const QString& name) {
  buildTools();
  for (QToolButton* button : toolBar_->findChildren<QToolButton*>())
    if (button->property(kToolProperty).toString() == name) return button;
  return nullptr;
}

// Before the tools are built there is nothing to translate; buildTools translates them itself.
void HtmlSourceEditor::retranslate() {
  if (toolBar_) retranslateTools();
}

void HtmlSourceEditor::retranslateTools() {
  const struct {
    const char* name;
    QString hint;
  } hints[] = {
      {"color", tr("Textfarbe ändern")},
      {"b", tr("Fett")},
      {"i", tr("Kursiv")},
      {"u", tr("Unterstrichen")},
      {"left", tr("Text linksbündig")},
      {"right", tr("Text rechtsbündig")},
      // The centre button has a hint in the English interface only.
      {"center", EnglishInterface() ? QStringLiteral("Text centered") : QString()},
      {"justify", QString()},
      {"li", tr("Aufzählung. Bitte markieren Sie jede Zeile einzeln, die einen Aufzählungspunkt erhalten soll!")},
      {"blockquote", tr("Fügen Sie eine Einrückung hinzu!")},
      {"link", tr("Hyperlink einfügen")},
  };
  // Every name here is added in buildTools, so each lookup finds a button.
  for (const auto& entry : hints) toolButton(QString::fromLatin1(entry.name))->setToolTip(entry.hint);
  undoButton_->setToolTip(tr("Rückgänig [Strg +Z]"));

  const QSignalBlocker block(fontSize_);
  fontSize_->clear();
  fontSize_->addItem(tr("Schriftgröße"));
  // Item 0 is a prompt and items 1 to 7 are the sizes; FontSizeOpeningTag receives both the index
  // and the item text.
  fontSize_->addItems({QStringLiteral("1"), QStringLiteral("2 (Standard)"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")});
  fontSize_->setCurrentIndex(0);
}

void HtmlSourceEditor::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QWidget::changeEvent(event);
}

void HtmlSourceEditor::showMarkTextFirst(bool informationIcon) {
  MessageRequest request;
  request.caption = ProgramTitleText();
  request.text = tr("Markieren Sie bitte zuerst mit der Maus den Text der formatiert werden soll!");
  request.icon = informationIcon ? MessageIcon::Information : MessageIcon::None;
  Dialogs().message(this, request);
}

// Wraps only when the text has the focus and something is marked. Tool buttons take no focus, and
// the list, link and colour paths set the focus back first. Positions are character offsets in the
// text.
void HtmlSourceEditor::wrapSelection(const std::string& opening, const std::string& closing) {
  const QTextCursor cursor = memo_->textCursor();
  if (!memo_->hasFocus() || SelectionLength(cursor) == 0) {
    showMarkTextFirst(false);
    return;
  }
  const SourceEdit edit =
      WrapSelection(ToCp1252(text()), SelectionStart(cursor), SelectionLength(cursor), opening, closing);
  replaceText(edit.text, edit.selectionStart, edit.selectionLength);
}

// setPlainText emits textChanged once, so one snapshot is taken and edited is emitted. The
// computed range is then marked again.
void HtmlSourceEditor::replaceText(const std::string& text, int selectionStart, int selectionLength) {
  // One replacement of the whole text is one change, hence one snapshot.
  memo_->setPlainText(FromCp1252(text));
  QTextCursor cursor = memo_->textCursor();
  cursor.setPosition(selectionStart);
  cursor.setPosition(selectionStart + selectionLength, QTextCursor::KeepAnchor);
  memo_->setTextCursor(cursor);
}

// When FontSizeOpeningTag yields no tag, nothing is wrapped. In every case the list returns to its
// prompt.
void HtmlSourceEditor::fontSizeChosen(int index) {
  const auto opening = FontSizeOpeningTag(index, ToCp1252(fontSize_->itemText(index)));
  if (opening) {
    memo_->setFocus(Qt::OtherFocusReason);
    wrapSelection(*opening, "</font>");
  }
  fontSize_->setCurrentIndex(0);
}

// A cancelled dialog or an address that LinkOpeningTag rejects leaves the text unchanged.
void HtmlSourceEditor::insertLink() {
  // The dialog keeps the address entered last.
  if (Dialogs().exec(linkForm_) != QDialog::Accepted) return;
  const auto opening = LinkOpeningTag(ToCp1252(linkForm_->address()));
  if (!opening) return;
  memo_->setFocus(Qt::OtherFocusReason);
  wrapSelection(*opening, "</a>");
}

void HtmlSourceEditor::insertColour() {
  // The selection is checked before the colour dialog opens, with the information icon;
  // wrapSelection checks focus and selection again afterwards.
  if (SelectionLength(memo_->textCursor()) == 0) {
    showMarkTextFirst(true);
    return;
  }
  const QColor chosen = Dialogs().chooseColor(this, lastColour_);
  if (!chosen.isValid()) return;
  lastColour_ = chosen;
  // Focus goes back to the text once the colour dialog is closed.
  memo_->setFocus(Qt::OtherFocusReason);
  wrapSelection(ColorOpeningTag(ToColorValue(chosen)), "</font>");
}

void HtmlSourceEditor::insertBreak() {
  // The break goes at the start of any selection and the caret ends up right behind it. The Enter
  // key then adds its own line break, so one keypress causes two text changes.
  const SourceEdit edit = InsertBreakAtCaret(ToCp1252(text()), memo_->textCursor().selectionStart());
  replaceText(edit.text, edit.selectionStart, 0);
}

bool HtmlSourceEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == memo_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped so keys from the number pad compare like the main keys.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      insertBreak();
      return false;  // the editor still puts its line break behind "<br>"
    }
    // Only the Z key is passed as 'Z'. When it matches, the event is consumed, so the text editor
    // never sees it.
    if (IsUndoShortcut(key->key() == Qt::Key_Z ? 'Z' : 0, modifiers & Qt::ControlModifier,
                       modifiers & Qt::ShiftModifier, modifiers & Qt::AltModifier)) {
      undoStep();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// sourceChanged_ is set even while loading, but edited is not emitted then. If recording the
// snapshot fails, the error is shown and the text stays as it is.
void HtmlSourceEditor::textChanged() {
  sourceChanged_ = true;
  const Outcome recorded = undo_.OnTextChanged(ToCp1252(text()));
  refreshUndoButton();
  if (!loading_) emit edited();
  if (!recorded) {
    MessageRequest request;
    request.caption = tr("Fehler");
    request.text = FailureText(recorded);
    request.icon = MessageIcon::Error;
    Dialogs().message(this, request);
  }
}

void HtmlSourceEditor::undoStep() {
  const auto restored = undo_.Undo();
  refreshUndoButton();
  // The restored text replaces the whole text with the caret at the start, and this goes through
  // textChanged like any other change.
  if (restored) replaceText(*restored, 0, 0);
}

void HtmlSourceEditor::clearUndoHistory() {
  undo_.Clear();
  refreshUndoButton();
}

void HtmlSourceEditor::refreshUndoButton() {
  // Before buildTools runs there is no button, and only the snapshots are cleared.
  if (undoButton_) undoButton_->setEnabled(undo_.UndoEnabled());
}

// Between the two flag changes, textChanged records the text but emits no edited.
void HtmlSourceEditor::loadText(const QString& text) {
  loading_ = true;
  memo_->setPlainText(text);
  loading_ = false;
}

// Lines are joined by JoinEditorLines from the CP1252 form of the text.
std::string HtmlSourceEditor::storedText() const { return JoinEditorLines(ToCp1252(text())); }

}  // namespace brevora
