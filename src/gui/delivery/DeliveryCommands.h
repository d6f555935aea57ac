// The ways a newsletter leaves the desktop program: sending a single mail through Outlook or
// the mail program, the e-mail, HTML, text and RSS exports, the newsletter with external
// pictures, and the hand-off to the mass-mailing program. Holds what the start-up found out
// about Outlook.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>

#include "delivery/OutlookDetection.h"
#include "compose/ComposeInput.h"
#include "document/NewsletterSession.h"

class QAction;
class QMenu;
class QWidget;

namespace brevora {

class ListSendWindow;
class WebPicsForm;

// What the commands need of the main window.
class DeliveryHost {
 public:
  virtual ~DeliveryHost() = default;
  virtual QWidget* window() = 0;
  // Stores the shown block into its file and writes the template to the working file.
  virtual void storeBlockEditor() = 0;
  virtual void clearUndoHistory() = 0;
  virtual void selectPage(int index) = 0;
  // Selects entry 0 of the block list and shows that block.
  virtual void selectFirstBlock() = 0;
  // Runs before every send, export and hand-off; false stops the command.
  virtual bool readyForMailOut() = 0;
  // Opens another template as the newsletter (no question about unsaved changes: only while
  // there are none); false when it could not be opened (the user has been told).
  virtual bool openTemplateFile(const std::filesystem::path& file) = 0;
};

// The four commands of the menu "Newsletter mit externen Bildern".
enum class ExternalPicturesCommand { SendWithMailProgram, SendWithOutlook, SaveEml, SaveMsg };

class DeliveryCommands : public QObject {
  Q_OBJECT
 signals:
  // Emitted whenever a command switches the external-pictures mode on or off.
  void externalPicturesChanged(bool on);

 public:
  DeliveryCommands(NewsletterSession& session, DeliveryHost& host, QObject* parent = nullptr);
  ~DeliveryCommands() override;

  // Run once while the main window starts: the marker, the machine hive and the program
  // registered for Outlook messages decide the state for the whole run.
  void detectOutlook();
  const TOutlookState& outlookState() const { return state_; }
  bool noOutlookMarker() const;

  // The pop-up menu of the single-mail command, and its two items.
  QMenu* sendMenu() const { return sendMenu_; }
  QAction* sendWithOutlookItem() const { return sendWithOutlookItem_; }
  QAction* sendWithMailProgramItem() const { return sendWithMailProgramItem_; }
  WebPicsForm* webPicsForm();
  void retranslate();
  // The hint of the hand-off's tool button.
  static QString handOffHint();

  // The single-mail command (tool button) and the single-mail page.
  void singleMailCommand();
  void singleMailPage();
  void sendWithOutlook(bool externalPictures);
  void openWithMailClient(bool externalPictures);
  // Builds the .msg and opens it (no destination) or moves it to destination; done, when
  // given, learns whether a .msg came out (the reason was shown when not). Through the
  // converter program this ends later, while the window goes on; meanwhile no second
  // message is started.
  void makeOutlookMessage(const std::filesystem::path& destination = {}, std::function<void(bool written)> done = {});
  // True while the converter program makes a message.
  bool converting() const { return converting_; }
  // "Ohne Outlook Integration starten": switches the marker file; returns whether it is on.
  bool toggleNoOutlook();

  void exportMail();
  void exportHtml();
  void exportText();
  void exportRss();
  void externalPictures(ExternalPicturesCommand command);
  // Switches the external-pictures mode off, where its notice is shown.
  void switchOffExternalPictures();

  // How long a mail program that gives up on a file takes at most to say so; tests make it short.
  void setOpenWatchTime(int milliseconds) { openWatchMs_ = milliseconds; }

  // The mass-mail hand-off, from the tool button or the mass-mail page.
  void handOff();
  // "Newsletter an Liste senden": the list-send window (one for the whole run).
  void listSend();
  ListSendWindow* listSendWindow() const;
  // Offers to go on with list sends that were cut off: those of the open template, or any
  // (at start, when another template may be opened for one).
  void offerResume(bool anyTemplate);
  void massMailPage();

 private:
  bool hasBlocks(bool informationIcon);
  void createListSendWindow();
  void setExternalPictures(bool on);
  void mailClientItem();
  void outlookItem();
  // Before a newsletter goes out: names what the user might not want in it (placeholders a
  // single mail shows as written, pictures from outside the newsletter's folders, the
  // external-pictures mode left on by an earlier command) and asks. True to go on.
  bool confirmGoingOut(bool singleMail, bool externalPicturesChosen);
  // Opens the mail file with the user's mail program. When the program cannot be started or
  // gives up on the file at once, says so and offers the file in the documents folder.
  void openMailFile(const std::filesystem::path& mail);
  // Where the list-sending window keeps the account, whose sender the single mail takes.
  std::filesystem::path accountFile() const;
  ComposeInput mailInput() const;
  bool buildMail(const std::filesystem::path& output);
  void convertToMsg(const std::filesystem::path& eml, const std::filesystem::path& msg,
                    std::function<void(bool converted)> done);
  bool placeOutlookMessage(const std::filesystem::path& msg, const std::filesystem::path& destination);
  bool prepareExternalPictures(ExternalPicturesCommand command);
  void saveWithExternalPictures(bool msg);
  QString emailFilter(bool withIntegration) const;
  QString askSavePath(const QString& filter, const QString& proposed, const QString& suffix);
  // A read-only file chosen as the output was protected by the user: it is replaced (made
  // writable first) only when the user says so. False when the export is to stop.
  bool mayReplace(const std::filesystem::path& target);
  void showError(const QString& text);
  void showInfo(const QString& text, const QString& caption = {});
  bool english() const;
  std::filesystem::path tempDir() const;

  NewsletterSession& session_;
  DeliveryHost& host_;
  TOutlookState state_;
  QMenu* sendMenu_ = nullptr;
  QAction* sendWithOutlookItem_ = nullptr;
  QAction* sendWithMailProgramItem_ = nullptr;
  QPointer<WebPicsForm> webPics_;
  QPointer<ListSendWindow> listSend_;
  bool converting_ = false;
  int openWatchMs_ = 3000;
};

}  // namespace brevora
