// The "WYSIWYG" page of the block editor: the block text as formatted text with its tool bar
// (bold, italic, underline, text colour, link, the four alignments, bullet and numbered
// lists, the size box, undo), the caret's formatting shown on the buttons, and the block's
// HTML read in and written out. A text with HTML the page cannot write back (tables,
// pictures, styles) is shown read-only with a note, so that it is never lost.
#pragma once

#include <QTextEdit>
#include <QTextListFormat>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QToolBar;
class QToolButton;

namespace brevora {

class LinkForm;

// The rich-text control: pastes only what the page can write back, copies in our own HTML.
class WysiwygTextEdit : public QTextEdit {
  Q_OBJECT
 public:
  using QTextEdit::QTextEdit;

 signals:
  // The control lost the input focus to another control of the window.
  void exited();

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void leaveLinkAtItsEnd();
};

class WysiwygEditor : public QWidget {
  Q_OBJECT
 public:
  explicit WysiwygEditor(QWidget* parent = nullptr);

  WysiwygTextEdit* rve() const { return rve_; }
  // Tool buttons by name: "bold", "italic", "underline", "color", "link", "left", "center",
  // "right", "justify", "bullets", "numbering", "size".
  QToolButton* toolButton(const QString& name) const;
  QComboBox* fontSizeBox() const { return fontSize_; }
  QToolButton* undoButton() const { return undoButton_; }
  QLabel* note() const { return note_; }
  QWidget* toolPanel() const { return toolPanel_; }

  // The link dialog is shared with the HTML page, so that both offer the address entered last.
  void setLinkForm(LinkForm* form) { linkForm_ = form; }
  LinkForm* linkForm() const { return linkForm_; }

  // Replaces the whole text by the block's HTML; relative picture names are looked up in
  // baseFolder. Not an edit: the changed flag stays as it is.
  void importHtml(const QString& html, const QString& baseFolder = QString());
  // The text in the HTML shapes the newsletter embeds.
  QString exportHtml();
  void clearText();
  // The shown text holds HTML the page cannot write back; it is read-only.
  bool readOnlyText() const { return readOnly_; }

  bool wysiwygChanged() const { return changed_; }
  void clearWysiwygChanged() { changed_ = false; }
  // The two editors were brought into step: the undo button waits for the next edit.
  void disableUndoButton();

  void retranslate();

 public slots:
  void applyBold(bool on);
  void applyItalic(bool on);
  void applyUnderline(bool on);
  void chooseColour();
  void editLink();
  void applyAlignment(Qt::Alignment alignment);
  void setBullets(bool on);
  void setNumbering(bool on);
  void applyFontSize(int index);
  void undo();

 signals:
  // The user changed the text.
  void edited();
  // The text control lost the focus to another control.
  void exited();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QToolButton* addTool(const QString& name, const QIcon& icon, bool checkable);
  void mergeFormat(const QTextCharFormat& format);
  void applyList(QTextListFormat::Style style);
  void removeList();
  void splitBrokenLists();
  void textChanged();
  void showCaretFormat();
  void showCharFormat(const QTextCharFormat& format);
  void setReadOnlyText(bool readOnly, const QString& obstacle, bool flattened = false);

  QWidget* toolPanel_;
  QToolBar* toolBar_;
  QButtonGroup* alignments_;
  QComboBox* fontSize_;
  QToolButton* undoButton_;
  QLabel* note_;
  WysiwygTextEdit* rve_;
  LinkForm* linkForm_ = nullptr;
  LinkForm* ownLinkForm_ = nullptr;
  QString obstacle_;
  bool readOnly_ = false;
  bool flattened_ = false;  // shown without the elements nested too deep
  bool changed_ = false;
  bool loading_ = false;     // the text is being replaced, not edited
  bool sizeGuard_ = false;   // the size box shows the caret's size, no choice of the user
};

}  // namespace brevora
