// The "HTML" page of the block editor: the block text as HTML source, a tool bar whose
// buttons put tags around the marked text, the font-size list, the link and colour tools,
// Enter as "<br>", and an undo that keeps one snapshot file per change.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include "editing/UndoSnapshots.h"

class QComboBox;
class QToolBar;
class QToolButton;

namespace brevora {

class LinkForm;

class HtmlSourceEditor : public QWidget {
  Q_OBJECT
 public:
  HtmlSourceEditor(const std::string& tempDir, QWidget* parent = nullptr);

  QPlainTextEdit* memo() const { return memo_; }
  // The tool row is built when the page is first shown (or one of its tools is asked for):
  // the page lies behind the visual editor, and most users never open it.
  QComboBox* fontSizeList();
  QToolButton* undoButton();
  // Tool buttons by their tag: "color", "b", "i", "u", "left", "right", "center",
  // "justify", "li", "blockquote", "link".
  QToolButton* toolButton(const QString& name);
  LinkForm* linkForm() const { return linkForm_; }
  const UndoSnapshots& undo() const { return undo_; }

  // The block's text as one change, recorded as the first snapshot when recording is on;
  // it does not count as an edit of the newsletter.
  void loadText(const QString& text);
  QString text() const { return memo_->toPlainText(); }
  // The text as it is stored with the block: its lines joined with nothing between.
  std::string storedText() const;

  void setRecording(bool on) { undo_.SetRecording(on); }
  void clearUndoHistory();
  // Edited since the two editors were last brought into step.
  bool sourceChanged() const { return sourceChanged_; }
  void clearSourceChanged() { sourceChanged_ = false; }

  void retranslate();

 public slots:
  void undoStep();

 signals:
  // The user changed the text (typing, pasting, a tool, an undo step).
  void edited();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildTools();
  void retranslateTools();
  QToolButton* addTool(const QString& name, const QString& label, const char* opening, const char* closing);
  void wrapSelection(const std::string& opening, const std::string& closing);
  void replaceText(const std::string& text, int selectionStart, int selectionLength);
  void showMarkTextFirst(bool informationIcon);
  void fontSizeChosen(int index);
  void insertLink();
  void insertColour();
  void insertBreak();
  void textChanged();
  void refreshUndoButton();

  QToolBar* toolBar_ = nullptr;
  QComboBox* fontSize_ = nullptr;
  QToolButton* undoButton_ = nullptr;
  QPlainTextEdit* memo_;
  LinkForm* linkForm_;
  UndoSnapshots undo_;
  QColor lastColour_ = Qt::black;
  bool sourceChanged_ = false;
  bool loading_ = false;
};

}  // namespace brevora
