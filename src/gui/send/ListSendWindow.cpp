// The list-send window: account, recipients, test mail and the start of a send.
#include "send/ListSendWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "common/DialogService.h"
#include "common/FailureText.h"
#include "common/PlacementStore.h"
#include "common/Text1252.h"
#include "common/WaitCursor.h"
#include "mailweb/MailWeb.h"
#include "platform/FileUtils.h"
#include "send/SendProgressWindow.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

// Passwords typed in this run of the program, by server and user: asked once per session
// when there is no keyring, never written anywhere.
std::map<std::string, std::string>& SessionPasswords() {
  // A function-local static, so it is created on the first call and kept until the program ends.
  // Both password() and resumePassword() read and fill it, keyed by PasswordKey.
  static std::map<std::string, std::string> passwords;
  return passwords;
}

// Joins server, port and user with colons: server "mail.host", port 587 and user "anna" give
// "mail.host:587:anna". The same user on another port or server is therefore a different entry and
// is asked for again.
std::string PasswordKey(const SenderAccount& account) {
  return account.server + ":" + std::to_string(account.port) + ":" + account.user;
}

// Two overloads convert between std::string and QString as UTF-8. The QString direction trims
// surrounding whitespace, so every field read back through it loses leading and trailing spaces.
QString Utf8(const std::string& text) { return QString::fromStdString(text); }
std::string Utf8(const QString& text) { return text.trimmed().toStdString(); }

// The order of the security combo box: index 0 is STARTTLS, 1 is TLS and 2 is none. account(),
// setAccount(), the combo's activated handler and retranslate() all rely on this order.
constexpr SmtpSecurity kSecurities[] = {SmtpSecurity::StartTls, SmtpSecurity::Tls, SmtpSecurity::None};

}  // namespace

// Builds the account form on the left, the recipients box on the right and the action buttons
// below. It then opens the journal, sets the keyring checkbox and loads the stored account.
// Widgets are created without texts, and retranslate() fills them in at the end.
ListSendWindow::ListSendWindow(const TAppPaths& paths, fs::path accountFile, std::function<ComposeInput()> newsletter,
                               QWidget* parent)
    : QWidget(parent, Qt::Window),
      paths_(paths),
      accountFile_(std::move(accountFile)),
      newsletter_(std::move(newsletter)),
      service_(mailweb::NewListSendService()) {
  setObjectName("ListSendWindow");
  accountBox_ = new QGroupBox(this);
  auto* form = new QFormLayout(accountBox_);
  // The label is created empty; retranslate() sets its text later through the member that is
  // passed by reference.
  auto row = [&](QLabel*& label, QWidget* field) {
    label = new QLabel(accountBox_);
    form->addRow(label, field);
  };
  name_ = new QLineEdit(accountBox_);
  row(nameLabel_, name_);
  address_ = new QLineEdit(accountBox_);
  address_->setObjectName("Address");
  row(addressLabel_, address_);
  server_ = new QLineEdit(accountBox_);
  server_->setObjectName("Server");
  row(serverLabel_, server_);
  port_ = new QSpinBox(accountBox_);
  port_->setObjectName("Port");
  // The default of 587 matches index 0 of the security box (STARTTLS), which is the current item
  // after construction.
  port_->setRange(1, 65535);
  port_->setValue(587);
  row(portLabel_, port_);
  security_ = new QComboBox(accountBox_);
  security_->setObjectName("Security");
  // Three empty items, one for each entry of kSecurities; retranslate() names them by index.
  for (int i = 0; i < 3; ++i) security_->addItem(QString());
  row(securityLabel_, security_);
  user_ = new QLineEdit(accountBox_);
  user_->setObjectName("User");
  row(userLabel_, user_);
  password_ = new QLineEdit(accountBox_);
  password_->setObjectName("Password");
  password_->setEchoMode(QLineEdit::Password);
  row(passwordLabel_, password_);
  keepPassword_ = new QCheckBox(accountBox_);
  form->addRow(QString(), keepPassword_);
  rate_ = new QSpinBox(accountBox_);
  rate_->setRange(1, 100000);
  rate_->setValue(60);
  row(rateLabel_, rate_);
  greeting_ = new QLineEdit(accountBox_);
  row(greetingLabel_, greeting_);
  testConnection_ = new QPushButton(accountBox_);
  testConnection_->setObjectName("TestConnection");
  form->addRow(QString(), testConnection_);

  listBox_ = new QGroupBox(this);
  import_ = new QPushButton(listBox_);
  import_->setObjectName("ImportList");
  listSummary_ = new QLabel(listBox_);
  listSummary_->setObjectName("ListSummary");
  listSummary_->setWordWrap(true);
  columns_ = new QWidget(listBox_);
  // Each choice under its label: the header names of a list can be long.
  auto* columnGrid = new QGridLayout(columns_);
  columnGrid->setContentsMargins(0, 0, 0, 0);
  // Puts a label over a combo box in grid column `at`, and makes the combo the label's buddy for
  // its mnemonic. Each index change rebuilds the recipients through chooseColumns, except while
  // offerColumns() refills the combos with signals blocked.
  auto column = [&](int at, QLabel*& label, QComboBox*& choice, const char* name) {
    label = new QLabel(columns_);
    choice = new QComboBox(columns_);
    choice->setObjectName(name);
    choice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setBuddy(choice);
    columnGrid->addWidget(label, 0, at);
    columnGrid->addWidget(choice, 1, at);
    connect(choice, &QComboBox::currentIndexChanged, this, &ListSendWindow::chooseColumns);
  };
  column(0, addressColumnLabel_, addressColumn_, "AddressColumn");
  column(1, salutationColumnLabel_, salutationColumn_, "SalutationColumn");
  column(2, nameColumnLabel_, nameColumn_, "NameColumn");
  // Shown by offerColumns() only when an imported list has a CSV header; vCard lists and the empty
  // start have none.
  columns_->hide();
  // Four columns: address, salutation, name and the result of the check, in the order showMarks()
  // fills them.
  table_ = new QTableWidget(0, 4, listBox_);
  table_->setObjectName("Recipients");
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The address, the column that matters, takes the room the other three leave.
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table_->verticalHeader()->setVisible(false);
  suppress_ = new QPushButton(listBox_);
  suppress_->setObjectName("Suppress");
  auto* listTop = new QHBoxLayout;
  listTop->addWidget(import_);
  listTop->addWidget(listSummary_, 1);
  auto* listLayout = new QVBoxLayout(listBox_);
  listLayout->addLayout(listTop);
  listLayout->addWidget(columns_);
  listLayout->addWidget(table_, 1);
  listLayout->addWidget(suppress_, 0, Qt::AlignLeft);

  asking_ = new QLabel(this);
  asking_->setObjectName("AskingServer");
  testMail_ = new QPushButton(this);
  testMail_->setObjectName("TestMail");
  send_ = new QPushButton(this);
  send_->setObjectName("Send");
  send_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(asking_, 1);
  buttons->addWidget(testMail_);
  buttons->addWidget(send_);

  auto* columns = new QHBoxLayout;
  columns->addWidget(accountBox_);
  columns->addWidget(listBox_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(buttons);
  resize(1160, 580);

  // `activated` fires only for the user's choice, not for setCurrentIndex in setAccount(). A port
  // loaded from the account file therefore stays as it is. Choosing TLS sets 465, and either other
  // choice sets 587.
  connect(security_, &QComboBox::activated, this, [this](int index) {
    port_->setValue(kSecurities[index] == SmtpSecurity::Tls ? 465 : 587);
  });
  connect(testConnection_, &QPushButton::clicked, this, &ListSendWindow::testConnection);
  connect(import_, &QPushButton::clicked, this, &ListSendWindow::chooseList);
  connect(suppress_, &QPushButton::clicked, this, &ListSendWindow::suppressSelected);
  connect(testMail_, &QPushButton::clicked, this, &ListSendWindow::sendTestMail);
  connect(send_, &QPushButton::clicked, this, &ListSendWindow::sendToList);

  // Without a service, the journal is not opened and the checkbox keeps its defaults. A failure to
  // open the journal is reported, but construction still goes on.
  if (service_) {
    if (const Outcome opened = service_->OpenJournal(paths_.UserDataDir); !opened) showMessage(FailureText(opened), true);
    keepPassword_->setEnabled(service_->KeyringAvailable());
    keepPassword_->setChecked(service_->KeyringAvailable());
  }
  // The file is always read, but its account is used only when the file exists; otherwise the form
  // shows a default SenderAccount.
  const AccountRead stored = ReadAccountFile(accountFile_);
  if (fs::exists(accountFile_)) setAccount(stored.account);
  else setAccount(SenderAccount{});
  // Called last because it also runs offerColumns(), showAskingServer() and showMarks(), and these
  // need every widget and the service to be in place.
  retranslate();
}

// A worker still asking the server finishes on its own and then deletes itself; its answer
// no longer reaches this window.
ListSendWindow::~ListSendWindow() = default;

SendProgressWindow* ListSendWindow::progressWindow() const { return progress_; }

// Reads the account from the form at each call. The greeting overrides the SenderAccount default
// only when the field is not blank after trimming. retrySeconds has no field, so it is read again
// from the account file each time.
SenderAccount ListSendWindow::account() const {
  SenderAccount a;
  a.name = Utf8(name_->text());
  a.address = Utf8(address_->text());
  a.server = Utf8(server_->text());
  a.port = port_->value();
  // max(0, …) maps the -1 of an empty combo to STARTTLS, so the table is never read at -1.
  a.security = kSecurities[std::max(0, security_->currentIndex())];
  a.user = Utf8(user_->text());
  a.ratePerMinute = rate_->value();
  if (const std::string greeting = Utf8(greeting_->text()); !greeting.empty()) a.greeting = greeting;
  const AccountRead stored = ReadAccountFile(accountFile_);
  a.retrySeconds = stored.account.retrySeconds;
  return a;
}

// All three entries are checked. If the account's security matches none of them, the combo keeps
// its current item.
void ListSendWindow::setAccount(const SenderAccount& a) {
  name_->setText(Utf8(a.name));
  address_->setText(Utf8(a.address));
  server_->setText(Utf8(a.server));
  port_->setValue(a.port);
  for (int i = 0; i < 3; ++i)
    if (kSecurities[i] == a.security) security_->setCurrentIndex(i);
  user_->setText(Utf8(a.user));
  rate_->setValue(a.ratePerMinute);
  greeting_->setText(Utf8(a.greeting));
}

void ListSendWindow::retranslate() {
  setWindowTitle(tr("Newsletter an Liste senden"));
  accountBox_->setTitle(tr("Ihr E-Mail-Konto"));
  nameLabel_->setText(tr("Absendername:"));
  addressLabel_->setText(tr("Absenderadresse:"));
  serverLabel_->setText(tr("SMTP-Server:"));
  portLabel_->setText(tr("Port:"));
  securityLabel_->setText(tr("Verschlüsselung:"));
  security_->setItemText(0, tr("STARTTLS (Port 587)"));
  security_->setItemText(1, tr("TLS (Port 465)"));
  security_->setItemText(2, tr("keine (nur dieser Computer)"));
  userLabel_->setText(tr("Benutzername:"));
  passwordLabel_->setText(tr("Passwort:"));
  // The text depends on whether the checkbox is enabled, which the constructor set from keyring
  // availability before this first runs.
  keepPassword_->setText(keepPassword_->isEnabled() ? tr("Passwort im Schlüsselbund speichern")
                                                    : tr("Kein Schlüsselbund: Das Passwort gilt, bis Brevora beendet wird"));
  rateLabel_->setText(tr("Mails pro Minute:"));
  greetingLabel_->setText(tr("Anrede ohne Namen:"));
  testConnection_->setText(tr("Verbindung testen"));
  listBox_->setTitle(tr("Empfänger"));
  import_->setText(tr("Liste importieren …"));
  table_->setHorizontalHeaderLabels({tr("E-Mail"), tr("Anrede"), tr("Name"), tr("Prüfung")});
  addressColumnLabel_->setText(tr("E-Mail in Spalte:"));
  salutationColumnLabel_->setText(tr("Anrede in:"));
  nameColumnLabel_->setText(tr("Name in:"));
  // Refills the column combos so that "(keine)" and "Spalte n" come out in the new language. The
  // chosen columns survive, because each combo is reselected by its data.
  offerColumns();
  suppress_->setText(tr("Markierte auf die Sperrliste setzen"));
  testMail_->setText(tr("Testmail an mich"));
  send_->setText(tr("An die Liste senden"));
  // Both are run again only for their translated texts: the asking-server label and the marks
  // column with its summary.
  showAskingServer();
  showMarks();
}

void ListSendWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QWidget::changeEvent(event);
}

// The message for a job that OpenJob or ResumeJob reports as busy; it is used by sendToList() and
// resume().
QString ListSendWindow::sendingElsewhereText() {
  return tr("Dieser Newsletter wird gerade an diese Liste gesendet, in einem anderen Brevora-Fenster oder über die "
            "Kommandozeile. Damit niemand ihn doppelt bekommt, wurde nichts gesendet. Versuchen Sie es noch "
            "einmal, wenn dieser Versand beendet ist.");
}

void ListSendWindow::showMessage(const QString& text, bool error) {
  MessageRequest request;
  request.text = text;
  request.icon = error ? MessageIcon::Error : MessageIcon::Information;
  Dialogs().message(this, request);
}

// AccountFault::None gives an empty string; callers only pass a fault other than None.
QString ListSendWindow::AccountFaultText(AccountFault fault, const SenderAccount& a) const {
  switch (fault) {
    case AccountFault::SenderAddress: return tr("„%1“ ist keine E-Mail-Adresse.").arg(Utf8(a.address));
    case AccountFault::NoServer: return tr("Bitte geben Sie den SMTP-Server Ihres E-Mail-Kontos an.");
    case AccountFault::ServerName: return tr("„%1“ ist kein Servername.").arg(Utf8(a.server));
    case AccountFault::Port: return tr("Den Port %1 gibt es nicht.").arg(a.port);
    case AccountFault::PlainToOtherComputer:
      return tr("Ohne Verschlüsselung wird nur an diesen Computer gesendet, nicht an %1. Wählen Sie STARTTLS oder "
                "TLS.")
          .arg(Utf8(a.server));
    case AccountFault::None: break;
  }
  return {};
}

// Unreadable, None and any other value fall through to the "cannot be read" text after the switch.
QString ListSendWindow::ListProblemText(ListProblem problem, const QString& file) const {
  switch (problem) {
    case ListProblem::NoAddressColumn:
      return tr("Die Liste hat keine Spalte „E-Mail“, „Email“, „Mail“ oder „Adresse“ in ihrer ersten Zeile.");
    case ListProblem::NoCard: return tr("Die Datei enthält keine vCard.");
    case ListProblem::TooLarge: return tr("Die Datei %1 ist zu groß für eine Empfängerliste.").arg(file);
    case ListProblem::Unreadable:
    case ListProblem::None: break;
  }
  return tr("Die Datei %1 kann nicht gelesen werden.").arg(file);
}

QString ListSendWindow::ReplyText(const SmtpReply& reply) const { return QString::fromStdString(reply.text); }

void ListSendWindow::chooseList() {
  FileRequest request;
  request.caption = tr("Empfängerliste importieren");
  request.filter = tr("Empfängerlisten (*.csv *.txt *.vcf)");
  const QString file = Dialogs().openFile(this, request);
  // An empty result means the dialog was cancelled, and the current list is left as it is.
  if (!file.isEmpty()) importList(file);
}

// Any problem other than a missing address column in a file with a header aborts the import, and
// the previous list, table and file stay as they were. A CSV whose header is "Kunde;Telefon" is
// still taken in, and the column choices then ask for the address column.
void ListSendWindow::importList(const QString& file) {
  if (!service_) return;
  RecipientImport import = service_->ReadList(ToPath(file));
  // A CSV file whose header names no address column is read all the same: the user picks it.
  const bool columnsToChoose = import.kind == ListProblem::NoAddressColumn && !import.table.header.empty();
  if (import.kind != ListProblem::None && !columnsToChoose) {
    showMessage(ListProblemText(import.kind, file), true);
    return;
  }
  // The list file is kept for the job key that sendToList() builds, so that sending the same list
  // again finds the same job.
  listFile_ = ToPath(file);
  csv_ = std::move(import.table);
  recipients_ = std::move(import.recipients);
  offerColumns();
  showMarks();
}

// Each combo first gets "(keine)" with data -1, then one item per header column with the column's
// index as data. A header of {"E-Mail", "", "Name"} gives (keine), E-Mail, Spalte 2, Name. The
// stored choice is reselected through findData; a choice that is not found (-1) falls back to
// index 0.
void ListSendWindow::offerColumns() {
  columns_->setVisible(!csv_.header.empty());
  const int chosen[] = {csv_.columns.address, csv_.columns.salutation, csv_.columns.name};
  QComboBox* choices[] = {addressColumn_, salutationColumn_, nameColumn_};
  for (int i = 0; i < 3; ++i) {
    QComboBox* choice = choices[i];
    // Without the blocker, each clear and add would fire chooseColumns and rebuild the recipients
    // from half-filled combos.
    const QSignalBlocker quiet(choice);
    choice->clear();
    choice->addItem(tr("(keine)"), -1);
    for (std::size_t c = 0; c < csv_.header.size(); ++c) {
      const QString name = Utf8(csv_.header[c]);
      choice->addItem(name.isEmpty() ? tr("Spalte %1").arg(c + 1) : name, static_cast<int>(c));
    }
    choice->setCurrentIndex(std::max(0, choice->findData(chosen[i])));
  }
}

// Does nothing for lists without a header, whose combos are hidden. Otherwise it stores the three
// chosen indices (-1 for none) and rebuilds the recipients from the kept table.
void ListSendWindow::chooseColumns() {
  if (csv_.header.empty()) return;
  csv_.columns = CsvColumns{addressColumn_->currentData().toInt(), salutationColumn_->currentData().toInt(),
                            nameColumn_->currentData().toInt()};
  recipients_ = RecipientsFromTable(csv_, csv_.columns).recipients;
  showMarks();
}

// Recomputes every mark against the suppression list of the sender address in the field, or marks
// all as Ok when there is no service. All rows are rebuilt at each call, and setItem replaces the
// items of the previous call.
void ListSendWindow::showMarks() {
  marks_ = service_ ? MarkRecipients(recipients_, service_->Suppressed(Utf8(address_->text())))
                    : std::vector<RecipientMark>(recipients_.size(), RecipientMark::Ok);
  table_->setRowCount(static_cast<int>(recipients_.size()));
  for (std::size_t i = 0; i < recipients_.size(); ++i) {
    const Recipient& r = recipients_[i];
    const int row = static_cast<int>(i);
    auto* address = new QTableWidgetItem(Utf8(r.address));
    address->setToolTip(address->text());  // a long address is cut in the column
    table_->setItem(row, 0, address);
    table_->setItem(row, 1, new QTableWidgetItem(Utf8(r.salutation)));
    table_->setItem(row, 2, new QTableWidgetItem(Utf8(r.name)));
    QString mark;
    QColor colour;
    // Ok rows keep a default QColor, which is invalid, so the loop below leaves their background
    // untouched.
    switch (marks_[i]) {
      case RecipientMark::Ok: mark = tr("wird gesendet"); break;
      case RecipientMark::Invalid: mark = tr("ungültige Adresse"); colour = QColor(0xFF, 0xD6, 0xD6); break;
      case RecipientMark::Duplicate: mark = tr("doppelt"); colour = QColor(0xFF, 0xF0, 0xC8); break;
      case RecipientMark::Suppressed: mark = tr("abgemeldet (Sperrliste)"); colour = QColor(0xE4, 0xE4, 0xE4); break;
    }
    table_->setItem(row, 3, new QTableWidgetItem(mark));
    if (colour.isValid())
      for (int column = 0; column < 4; ++column) table_->item(row, column)->setBackground(colour);
  }
  const MarkCounts counts = CountMarks(marks_);
  // The summary is chosen in order. A CSV with a header but no address column asks for the column
  // first; then an empty list shows the hint; otherwise the counts are shown. For example, 10
  // recipients with 7 ok, 1 invalid, 1 duplicate and 1 suppressed.
  listSummary_->setText(csv_.columns.address < 0 && !csv_.header.empty()
                            ? tr("Wählen Sie, in welcher Spalte die E-Mail-Adressen stehen.")
                        : recipients_.empty()
                            ? tr("Noch keine Liste: CSV-Datei (Spalten E-Mail, Anrede, Name) oder vCard-Datei.")
                            : tr("%1 Empfänger: %2 werden gesendet, %3 ungültig, %4 doppelt, %5 abgemeldet.")
                                  .arg(recipients_.size())
                                  .arg(counts.ok)
                                  .arg(counts.invalid)
                                  .arg(counts.duplicate)
                                  .arg(counts.suppressed));
}

// Table rows map one to one onto recipients_, because showMarks() builds them in that order. Each
// selected address goes onto the suppression list of the current sender, and the marks are then
// recomputed so that those rows show as suppressed.
void ListSendWindow::suppressSelected() {
  if (!service_) return;
  const std::string sender = Utf8(address_->text());
  for (const QModelIndex& index : table_->selectionModel()->selectedRows())
    service_->Suppress(sender, recipients_[static_cast<std::size_t>(index.row())].address);
  showMarks();
}

void ListSendWindow::saveAccount() {
  std::error_code ignored;
  // Errors from creating the folder are ignored here; a folder that is missing then shows up as
  // the failure of the write below.
  fs::create_directories(accountFile_.parent_path(), ignored);
  if (const Outcome written = WriteFileAtomically(accountFile_, AccountFileText(account())); !written)
    showMessage(FailureText(written), true);
}

// Looks for the password in order: a blank user means no login and an empty password; then the
// text typed into the field, which is also remembered for the session; then the session map; then
// the keyring. Only when all of these fail does it ask the user and return false.
bool ListSendWindow::password(std::string& password) {
  const SenderAccount a = account();
  password.clear();
  if (a.user.empty()) return true;
  if (!password_->text().isEmpty()) {
    password = password_->text().toStdString();
    SessionPasswords()[PasswordKey(a)] = password;
    return true;
  }
  if (const auto found = SessionPasswords().find(PasswordKey(a)); found != SessionPasswords().end()) {
    password = found->second;
    return true;
  }
  if (service_) {
    if (std::optional<std::string> stored = service_->StoredPassword(a)) {
      password = std::move(*stored);
      return true;
    }
  }
  showMessage(tr("Bitte geben Sie das Passwort Ihres E-Mail-Kontos ein."), true);
  password_->setFocus();
  return false;
}

// Stores the password only when it was typed into the field, the keyring box is checked and there
// is a user. Callers call it only after the server accepted the password, so a rejected password
// never reaches the keyring.
void ListSendWindow::keepPassword(const SenderAccount& a, const std::string& password) {
  if (!service_ || a.user.empty() || !keepPassword_->isChecked() || password_->text().isEmpty()) return;
  std::string problem;
  if (!service_->StorePassword(a, password, problem))
    showMessage(tr("Das Passwort konnte nicht im Schlüsselbund gespeichert werden: %1").arg(Utf8(problem)), true);
}

// Checks the account and, for a list send, that at least one recipient is Ok; for example, a list
// of three invalid addresses stops here. It then saves the form to the account file, so each test
// or send that passes writes the account.
bool ListSendWindow::ready(bool needsList) {
  if (!service_) return false;  // the user has been told that a part of the program is missing
  const SenderAccount a = account();
  if (const AccountFault fault = FindAccountFault(a); fault != AccountFault::None) {
    showMessage(AccountFaultText(fault, a), true);
    return false;
  }
  if (needsList && CountMarks(marks_).ok == 0) {
    showMessage(tr("Importieren Sie zuerst eine Liste mit mindestens einer gültigen Adresse."), true);
    return false;
  }
  saveAccount();
  return true;
}

// `ask` runs on a new thread. The reply is held by a shared_ptr that both lambdas share, so it
// lives as long as either of them needs it. The finished handler has this window as its context:
// if the window is gone, the handler is disconnected and the answer is dropped, while deleteLater
// still frees the thread.
void ListSendWindow::askServer(std::function<SmtpReply()> ask, std::function<void(const SmtpReply&)> answered) {
  auto reply = std::make_shared<SmtpReply>();
  // The thread holds what it needs (the service, the account, the password) by value: it may
  // outlive the window.
  worker_ = QThread::create([ask = std::move(ask), reply] { *reply = ask(); });
  connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
  connect(worker_, &QThread::finished, this, [this, reply, answered = std::move(answered)] {
    // worker_ is cleared before `answered` runs, so the buttons are enabled again and the answer
    // may start another request.
    worker_ = nullptr;
    showAskingServer();
    answered(*reply);
  });
  worker_->start();
  // Disables the buttons now, while the worker runs.
  showAskingServer();
}

// A non-null worker_ means a request is running; the three buttons that start one stay disabled
// until it ends.
void ListSendWindow::showAskingServer() {
  const bool asking = worker_ != nullptr;
  asking_->setText(asking ? tr("Der Server wird gefragt …") : QString());
  testConnection_->setEnabled(!asking);
  testMail_->setEnabled(!asking);
  send_->setEnabled(!asking);
}

void ListSendWindow::testConnection() {
  std::string secret;
  // ready() saves the account before the password is looked up, so a test that is missing only its
  // password still stores the form.
  if (worker_ || !ready(false) || !password(secret)) return;
  const SenderAccount a = account();
  askServer([service = service_, a, secret] { return service->TestConnection(a, secret); },
            [this, a, secret](const SmtpReply& reply) {
              if (reply.outcome == SmtpReply::Outcome::Accepted) {
                keepPassword(a, secret);
                showMessage(tr("Die Verbindung zum Server steht, die Anmeldung hat geklappt."), false);
              } else {
                showMessage(tr("Keine Verbindung: %1").arg(ReplyText(reply)), true);
              }
            });
}

void ListSendWindow::sendTestMail() {
  std::string secret;
  if (worker_ || !ready(false) || !password(secret)) return;
  const SenderAccount a = account();
  // The test mail goes to the sender's own address, filled with the data of the first Ok
  // recipient; with no such recipient it uses the sender's address with an empty salutation and
  // name.
  Recipient first{a.address, "", "", 0};
  for (std::size_t i = 0; i < recipients_.size(); ++i)
    if (marks_[i] == RecipientMark::Ok) {
      first = recipients_[i];
      break;
    }
  // The newsletter is read here, on the window thread; the mail is built beside it.
  auto prepared = std::make_shared<Outcome>();
  askServer(
      [service = service_, input = newsletter_(), a, secret, first, prepared] {
        std::string listProblems;
        *prepared = service->Prepare(input, a, listProblems);
        if (!*prepared) return SmtpReply{};
        return service->SendTestMail(a, secret, first);
      },
      [this, a, secret, first, prepared](const SmtpReply& reply) {
        if (!*prepared) {
          showMessage(FailureText(*prepared), true);
        } else if (reply.outcome == SmtpReply::Outcome::Accepted) {
          keepPassword(a, secret);
          showMessage(
              tr("Die Testmail ist an %1 unterwegs (mit den Daten von %2).").arg(Utf8(a.address), Utf8(first.address)),
              false);
        } else {
          showMessage(tr("Die Testmail wurde nicht angenommen: %1").arg(ReplyText(reply)), true);
        }
      });
}

// While a progress window exists, the button only brings that window forward, so a second send
// cannot start. Otherwise it checks, builds a send service of its own, opens the job for this
// template, list and account, confirms with the user and starts the progress window.
void ListSendWindow::sendToList() {
  if (worker_) return;
  if (progress_) {
    progress_->raise();
    progress_->activateWindow();
    return;
  }
  std::string secret;
  if (!ready(true) || !password(secret)) return;
  const SenderAccount a = account();
  const ComposeInput input = newsletter_();
  const std::shared_ptr<ListSendService> jobService = prepareSend(input, a);
  if (!jobService) return;
  const std::optional<std::string> templateBytes = ReadFileBytes(input.templateFile);
  // The key identifies the job by template file, list file, sender address, server and user. The
  // hash is taken from the template's bytes, or from an empty string when the template cannot be
  // read.
  const std::string key = JobKey(input.templateFile, listFile_, a.address, a.server, a.user);
  const std::string hash = ContentHash(templateBytes ? *templateBytes : std::string());
  OpenedJob job;
  try {
    job = jobService->OpenJob(key, hash, false, recipients_, marks_);
    if (job.busy) {
      showMessage(sendingElsewhereText(), true);
      return;
    }
    const JobStateCounts counts = jobService->Counts(job);
    // There are three cases. A resumed job with nothing left asks whether to send to everyone
    // again and reopens the job with the third argument true. A resumed job with mails left says
    // how far it got; for example, 120 sent and 30 open. A new job asks for confirmation with the
    // number of recipients.
    if (job.resumed && counts.Left() == 0) {
      MessageRequest again;
      again.text = tr("Diese Liste hat den Newsletter mit dieser Vorlage schon vollständig bekommen. Noch einmal an "
                      "alle senden?");
      again.icon = MessageIcon::Question;
      again.buttons = QMessageBox::Yes | QMessageBox::No;
      if (Dialogs().message(this, again) != QMessageBox::Yes) return;
      job = jobService->OpenJob(key, hash, true, recipients_, marks_);
    } else if (job.resumed) {
      showMessage(tr("Der unterbrochene Versand geht weiter: %1 Empfänger haben den Newsletter schon, %2 sind offen.%3")
                      .arg(counts.sent)
                      .arg(counts.Left())
                      .arg(job.inFlight ? tr("\nDie eine Mail, die beim Abbruch gerade übergeben wurde, wird noch "
                                             "einmal gesendet und kann doppelt ankommen.")
                                        : QString()),
                  false);
    } else {
      MessageRequest start;
      start.text = tr("Den Newsletter jetzt an %1 Empfänger senden?").arg(counts.Left());
      start.icon = MessageIcon::Question;
      start.buttons = QMessageBox::Yes | QMessageBox::No;
      if (Dialogs().message(this, start) != QMessageBox::Yes) return;
    }
  } catch (const std::exception& e) {
    // An exception from opening or counting the job is shown as it is, and nothing is sent.
    showMessage(QString::fromStdString(e.what()), true);
    return;
  }
  // The password goes to the keyring only once a send actually starts.
  keepPassword(a, secret);
  startProgress(jobService, job, a, secret);
}

// Returns null after telling the user when the service cannot be created, when the journal or
// Prepare fails, or when the check reports missing list requirements. Otherwise it returns the
// service with its journal open and the newsletter prepared.
std::shared_ptr<ListSendService> ListSendWindow::prepareSend(const ComposeInput& input, const SenderAccount& a) {
  // The send gets a service of its own: the window's keeps serving test mails meanwhile.
  std::shared_ptr<ListSendService> jobService(mailweb::NewListSendService());
  if (!jobService) return nullptr;  // the user has been told that a part of the program is missing
  std::string listProblems;
  {
    WaitCursor wait;
    Outcome ready = jobService->OpenJournal(paths_.UserDataDir);
    if (ready) ready = jobService->Prepare(input, a, listProblems);
    if (!ready) {
      showMessage(FailureText(ready), true);
      return nullptr;
    }
  }
  if (!listProblems.empty()) {
    showMessage(tr("Ein Newsletter an eine Liste braucht einen Abmeldelink und ein Impressum. Die Prüfung fand:\n%1")
                    .arg(Utf8(listProblems)),
                true);
    return nullptr;
  }
  return jobService;
}

void ListSendWindow::startProgress(std::shared_ptr<ListSendService> jobService, const OpenedJob& job,
                                   const SenderAccount& a, const std::string& secret) {
  // No parent: the send goes on when the main window is closed.
  progress_ = new SendProgressWindow(std::move(jobService), job, a, secret);
  progress_->setAttribute(Qt::WA_DeleteOnClose);
  // Over this window, or over the main window when the send goes on from the start offer.
  PlaceOver(progress_, isVisible() ? this : parentWidget());
  progress_->show();
}

// Returns at once without a service, while a send is running, or while an offer is already open,
// since the modal questions let this be called again. Jobs of other templates are skipped unless
// anyTemplate is set. Discard drops a job and goes on to the next; No skips it; Yes resumes one
// job and ends the offer.
void ListSendWindow::offerResume(const fs::path& templateFile, bool anyTemplate,
                                 const std::function<bool(const fs::path&)>& openTemplate) {
  if (!service_ || progress_ || offering_) return;
  offering_ = true;
  // A shared_ptr holding null still calls its deleter when it is destroyed, so offering_ is reset
  // on every return path.
  const std::shared_ptr<void> offered(nullptr, [this](void*) { offering_ = false; });
  const fs::path shown = JobKeyPath(templateFile);
  std::vector<UnfinishedJob> jobs = service_->UnfinishedJobs();
  // The open template's own jobs first.
  std::stable_partition(jobs.begin(), jobs.end(),
                        [&shown](const UnfinishedJob& job) { return SplitJobKey(job.key).templateFile == shown; });
  for (const UnfinishedJob& job : jobs) {
    const JobKeyParts parts = SplitJobKey(job.key);
    const bool here = parts.templateFile == shown;
    if (!here && !anyTemplate) continue;
    const QMessageBox::StandardButton answer = askResume(job, parts);
    if (answer == QMessageBox::Discard) {
      service_->DiscardJob(job.id);
      continue;
    }
    if (answer != QMessageBox::Yes) continue;
    // A job of another template needs that template opened first; if the callback fails, the offer
    // ends without resuming anything.
    if (!here && !openTemplate(parts.templateFile)) return;
    resume(job, parts);
    return;
  }
}

QMessageBox::StandardButton ListSendWindow::askResume(const UnfinishedJob& job, const JobKeyParts& parts) {
  MessageRequest question;
  question.icon = MessageIcon::Question;
  // Discard is the third answer, which offerResume() treats as dropping the job for good.
  question.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Discard;
  question.text =
      tr("Ein Versand an eine Liste wurde unterbrochen, bevor er fertig war.\n\nVorlage: %1\nListe: %2\n"
         "Gesendet: %3, noch offen: %4\n\nJetzt weitersenden? Wer den Newsletter schon hat, bekommt ihn nicht noch "
         "einmal; höchstens die eine Mail, die beim Abbruch gerade übergeben wurde, kann doppelt ankommen.\n\n"
         "„Nein“ fragt beim nächsten Mal wieder (auch das Senden derselben Liste mit dieser Vorlage setzt den Versand "
         "fort); „Verwerfen“ sendet den Rest nicht mehr.")
          .arg(PathText(parts.templateFile.filename()), PathText(parts.listFile.filename()))
          .arg(job.counts.sent)
          .arg(job.counts.Left());
  return Dialogs().message(this, question);
}

// The job must go through the account it began with, so the stored sender, server and user are
// checked against the job key. On a mismatch, or when the file could not be read, the user is told
// how to continue instead.
void ListSendWindow::resume(const UnfinishedJob& job, const JobKeyParts& parts) {
  // The account as the window last saved it: the job goes on through the account it began with.
  const AccountRead stored = ReadAccountFile(accountFile_);
  const SenderAccount& a = stored.account;
  if (!stored.problem.empty() || !SameJobAccount(parts, a.address, a.server, a.user)) {
    showMessage(tr("Der Versand lief über das Konto %1 auf dem Server %2, das so nicht mehr eingestellt ist. Stellen "
                   "Sie es unter „Newsletter an Liste senden“ wieder ein und senden Sie dieselbe Liste noch einmal: "
                   "der Versand geht dann weiter.")
                    .arg(Utf8(parts.sender), Utf8(parts.server)),
                true);
    return;
  }
  std::string secret;
  // Asks for the password in a dialog if needed. Unlike password(), the form's field is not read,
  // because the account comes from the file.
  if (!resumePassword(a, secret)) return;
  const std::shared_ptr<ListSendService> jobService = prepareSend(newsletter_(), a);
  if (!jobService) return;
  OpenedJob opened;
  try {
    // ResumeJob continues the journal's job by its id instead of looking it up by key and hash as
    // sendToList() does.
    opened = jobService->ResumeJob(job.id);
  } catch (const std::exception& e) {
    showMessage(QString::fromStdString(e.what()), true);
    return;
  }
  if (opened.busy) {
    showMessage(sendingElsewhereText(), true);
    return;
  }
  startProgress(jobService, opened, a, secret);
}

// Like password() but without the form field: the session map, then the keyring, then a dialog. It
// is reached only through offerResume(), which has already returned when there is no service. A
// cancelled or empty dialog returns false.
bool ListSendWindow::resumePassword(const SenderAccount& a, std::string& password) {
  password.clear();
  if (a.user.empty()) return true;
  if (const auto found = SessionPasswords().find(PasswordKey(a)); found != SessionPasswords().end()) {
    password = found->second;
    return true;
  }
  if (std::optional<std::string> stored = service_->StoredPassword(a)) {
    password = std::move(*stored);
    return true;
  }
  // No keyring: asked once for this run of the program.
  QInputDialog ask(this);
  ask.setObjectName("ResumePassword");
  ask.setWindowTitle(tr("Newsletter an Liste senden"));
  ask.setLabelText(tr("Passwort für %1 auf %2:").arg(Utf8(a.user), Utf8(a.server)));
  ask.setTextEchoMode(QLineEdit::Password);
  if (Dialogs().exec(&ask) != QDialog::Accepted || ask.textValue().isEmpty()) return false;
  password = ask.textValue().toStdString();
  // Remembered for this run, so the next resume or send with the same server, port and user does
  // not ask again.
  SessionPasswords()[PasswordKey(a)] = password;
  return true;
}

}  // namespace brevora
