// Page "Newsmeldungen" / "Newsblocks" of the main window: the block list with its commands,
// the block editor (headline, picture, link text and address, picture side, the text on the
// "WYSIWYG" and "HTML" pages) and the overview switches. It drives the session's block
// workspace; every edit that makes the newsletter unsaved is signalled.
#pragma once

#include <QWidget>

#include "EditingSupport.h"
#include "common/DialogService.h"
#include "document/NewsletterSession.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace brevora {

class HtmlSourceEditor;
class WysiwygEditor;
class PictureChooser;
class PicturePreview;

class BlockPage : public GradientWidget {
  Q_OBJECT
 public:
  BlockPage(NewsletterSession& session, QWidget* parent = nullptr);

  void loadFromSession();
  void retranslate();
  // Writes the shown block into its block file, then writes and rereads the template.
  void storeBlockEditor();
  // After a template was loaded: the list refilled, the first block selected and shown.
  void showBlocksAfterLoad();
  void clearUndoHistory();
  // Shows the selected block as its block file holds it (nothing when it has no file).
  void showStoredBlock();
  // Makes path the shown block's picture (the newsletter check's scale command).
  void replacePicture(const std::string& path);
  // Copies the text of the editor that was edited onto the other, through "temp.htm".
  void syncBlockEditors();

  QListWidget* blockList() const { return blockList_; }
  QWidget* editorPanel() const { return editorPanel_; }
  QLineEdit* headlineEdit() const { return headline_; }
  QLineEdit* linkTextEdit() const { return linkText_; }
  QLineEdit* urlEdit() const { return url_; }
  QRadioButton* pictureLeft() const { return pictureLeft_; }
  QRadioButton* pictureRight() const { return pictureRight_; }
  QPushButton* openPictureButton() const { return openPicture_; }
  QPushButton* noPictureButton() const { return noPicture_; }
  PicturePreview* picturePreview() const { return picturePreview_; }
  PictureChooser* pictureChooser() const { return pictureChooser_; }
  const std::string& pictureFile() const { return pictureFile_; }
  QTabWidget* editorPages() const { return editorPages_; }
  HtmlSourceEditor* htmlEditor() const { return htmlEditor_; }
  WysiwygEditor* wysiwygEditor() const { return wysiwyg_; }
  QCheckBox* overviewCheck() const { return overview_; }
  QLineEdit* overviewHeadingEdit() const { return overviewHeading_; }
  QCheckBox* numberingCheck() const { return numbering_; }

 public slots:
  void newBlock();
  void deleteBlock();
  void moveUp();
  void moveDown();

 signals:
  void documentChanged();
  // The working file refused a write (reason in the interface language's words). The
  // receiver may give the template another working file; the block page then writes there.
  void workingFileRefused(const QString& reason);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildEditor();
  void selectBlock(int row);
  void showBlock(const ShownBlock& shown);
  void emptyEditor();
  void moveBlock(bool up);
  void refreshList();
  void setPicture(const std::string& path);
  TNewsBlock editorBlock() const;
  bool editorIsEmpty() const;
  void showMessage(const WorkspaceMessage& message, MessageIcon icon);
  WorkspaceMessage finishWrite(WorkspaceMessage message);
  void showWriteResult(const WorkspaceMessage& message);
  void markChanged();
  void tintControls();
  void updateRve();
  QString throughTempHtm(const QString& text) const;
  void editorPageChanged(int page);
  void wysiwygLeft();

  NewsletterSession& session_;
  std::string pictureFile_;  // the block picture, already resolved
  bool refreshing_ = false;
  std::string lastWriteError_;  // shown once; a write that succeeds clears it

  QLabel* listLabel_;
  QListWidget* blockList_;
  QPushButton* newButton_;
  QPushButton* deleteButton_;
  QPushButton* upButton_;
  QPushButton* downButton_;
  QCheckBox* overview_;
  QLineEdit* overviewHeading_;
  QCheckBox* numbering_;

  QWidget* editorPanel_;
  QLabel* headlineLabel_;
  QLineEdit* headline_;
  QGroupBox* pictureGroup_;
  PicturePreview* picturePreview_;
  PictureChooser* pictureChooser_;
  QPushButton* openPicture_;
  QPushButton* noPicture_;
  QRadioButton* pictureLeft_;
  QRadioButton* pictureRight_;
  QLabel* linkTextLabel_;
  QLineEdit* linkText_;
  QLabel* urlLabel_;
  QLineEdit* url_;
  QTabWidget* editorPages_;
  WysiwygEditor* wysiwyg_;
  HtmlSourceEditor* htmlEditor_;
};

}  // namespace brevora
