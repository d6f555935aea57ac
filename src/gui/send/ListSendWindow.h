// "Newsletter an Liste senden": the newsletter to a recipient list through the user's own
// mail account. The account (with "Verbindung testen"), the recipients imported from a CSV
// or vCard file with every row marked, a test mail to the sender, and the send itself, which
// the newsletter check may stop and which then runs in its own progress window.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/AppPaths.h"
#include "send/ListSendService.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QThread;

namespace brevora {

class SendProgressWindow;

class ListSendWindow : public QWidget {
  Q_OBJECT
 public:
  // newsletter: the newsletter as it stands when a mail is built (the caller stores the
  // editor first). accountFile: where the account is kept.
  ListSendWindow(const TAppPaths& paths, std::filesystem::path accountFile, std::function<ComposeInput()> newsletter,
                 QWidget* parent = nullptr);
  ~ListSendWindow() override;

  // Imports a list (the import button asks for the file).
  void importList(const QString& file);
  QTableWidget* table() const { return table_; }
  // The choices of the CSV columns that hold the address, the salutation and the name.
  QComboBox* addressColumn() const { return addressColumn_; }
  QComboBox* salutationColumn() const { return salutationColumn_; }
  QComboBox* nameColumn() const { return nameColumn_; }
  QPushButton* sendButton() const { return send_; }
  QPushButton* testMailButton() const { return testMail_; }
  QPushButton* testConnectionButton() const { return testConnection_; }
  QLineEdit* passwordEdit() const { return password_; }
  SendProgressWindow* progressWindow() const;
  // True while "Verbindung testen" or the test mail waits for the server.
  bool askingServer() const { return worker_ != nullptr; }

  // Fields of the account form.
  SenderAccount account() const;
  void setAccount(const SenderAccount& account);

  void testConnection();
  void sendTestMail();
  void sendToList();

  // Offers to go on with the list sends that were cut off (a crash, a kill, a power loss) or
  // stopped: those of templateFile, or any when anyTemplate. openTemplate opens a job's
  // template as the newsletter when it is another one; false when it could not.
  void offerResume(const std::filesystem::path& templateFile, bool anyTemplate,
                   const std::function<bool(const std::filesystem::path&)>& openTemplate);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();
  void chooseList();
  // The CSV file's columns in the three choices, with the detected ones chosen.
  void offerColumns();
  // Reads the recipients again from the columns chosen.
  void chooseColumns();
  void showMarks();
  void suppressSelected();
  void saveAccount();
  // The password of this session or the keyring; asks when there is none. False when the
  // user gave none.
  bool password(std::string& password);
  void keepPassword(const SenderAccount& account, const std::string& password);
  bool ready(bool needsList);
  // Runs ask (which talks to the server) on a thread of its own, so that the window goes on
  // while the server takes its time; answered gets the reply on the window thread, unless
  // the window is gone by then. The buttons that ask the server wait meanwhile.
  void askServer(std::function<SmtpReply()> ask, std::function<void(const SmtpReply&)> answered);
  void showAskingServer();
  // A service with the journal open and the newsletter built for a send; none when the send
  // cannot go (the user has been told why).
  std::shared_ptr<ListSendService> prepareSend(const ComposeInput& input, const SenderAccount& account);
  void startProgress(std::shared_ptr<ListSendService> jobService, const OpenedJob& job, const SenderAccount& account,
                     const std::string& password);
  QMessageBox::StandardButton askResume(const UnfinishedJob& job, const JobKeyParts& parts);
  void resume(const UnfinishedJob& job, const JobKeyParts& parts);
  // The password of a send that goes on: of this session, from the keyring, else asked.
  bool resumePassword(const SenderAccount& account, std::string& password);
  void showMessage(const QString& text, bool error);
  // The job is being sent by another window or the command line at this moment.
  static QString sendingElsewhereText();
  QString ReplyText(const SmtpReply& reply) const;
  QString AccountFaultText(AccountFault fault, const SenderAccount& account) const;
  QString ListProblemText(ListProblem problem, const QString& file) const;

  TAppPaths paths_;
  std::filesystem::path accountFile_;
  std::function<ComposeInput()> newsletter_;
  std::shared_ptr<ListSendService> service_;
  std::filesystem::path listFile_;
  CsvTable csv_;  // the imported CSV file; empty for a vCard file
  std::vector<Recipient> recipients_;
  std::vector<RecipientMark> marks_;
  QPointer<SendProgressWindow> progress_;
  QThread* worker_ = nullptr;
  bool offering_ = false;

  QGroupBox* accountBox_;
  QLabel* nameLabel_;
  QLineEdit* name_;
  QLabel* addressLabel_;
  QLineEdit* address_;
  QLabel* serverLabel_;
  QLineEdit* server_;
  QLabel* portLabel_;
  QSpinBox* port_;
  QLabel* securityLabel_;
  QComboBox* security_;
  QLabel* userLabel_;
  QLineEdit* user_;
  QLabel* passwordLabel_;
  QLineEdit* password_;
  QCheckBox* keepPassword_;
  QLabel* rateLabel_;
  QSpinBox* rate_;
  QLabel* greetingLabel_;
  QLineEdit* greeting_;
  QPushButton* testConnection_;
  QGroupBox* listBox_;
  QPushButton* import_;
  QLabel* listSummary_;
  QWidget* columns_;
  QLabel* addressColumnLabel_;
  QComboBox* addressColumn_;
  QLabel* salutationColumnLabel_;
  QComboBox* salutationColumn_;
  QLabel* nameColumnLabel_;
  QComboBox* nameColumn_;
  QTableWidget* table_;
  QPushButton* suppress_;
  QLabel* asking_;
  QPushButton* testMail_;
  QPushButton* send_;
};

}  // namespace brevora
