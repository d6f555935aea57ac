<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>brevora::ListSendWindow</name>
    <message>
        <source>„%1“ ist keine E-Mail-Adresse.</source>
        <translation>“%1” is not an e-mail address.</translation>
    </message>
    <message>
        <source>Bitte geben Sie den SMTP-Server Ihres E-Mail-Kontos an.</source>
        <translation>Please enter the SMTP server of your e-mail account.</translation>
    </message>
    <message>
        <source>„%1“ ist kein Servername.</source>
        <translation>“%1” is not a server name.</translation>
    </message>
    <message>
        <source>Den Port %1 gibt es nicht.</source>
        <translation>There is no port %1.</translation>
    </message>
    <message>
        <source>Ohne Verschlüsselung wird nur an diesen Computer gesendet, nicht an %1. Wählen Sie STARTTLS oder TLS.</source>
        <translation>Without encryption Brevora sends only to this computer, not to %1. Choose STARTTLS or TLS.</translation>
    </message>
    <message>
        <source>Die Liste hat keine Spalte „E-Mail“, „Email“, „Mail“ oder „Adresse“ in ihrer ersten Zeile.</source>
        <translation>The first line of the list names no column “E-Mail”, “Email”, “Mail” or “Adresse”.</translation>
    </message>
    <message>
        <source>Die Datei enthält keine vCard.</source>
        <translation>The file holds no vCard.</translation>
    </message>
    <message>
        <source>Die Datei %1 ist zu groß für eine Empfängerliste.</source>
        <translation>The file %1 is too large for a recipient list.</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gelesen werden.</source>
        <translation>The file %1 cannot be read.</translation>
    </message>
    <message>
        <source>Newsletter an Liste senden</source>
        <translation>Send newsletter to a list</translation>
    </message>
    <message>
        <source>Ihr E-Mail-Konto</source>
        <translation>Your e-mail account</translation>
    </message>
    <message>
        <source>Absendername:</source>
        <translation>Sender name:</translation>
    </message>
    <message>
        <source>Absenderadresse:</source>
        <translation>Sender address:</translation>
    </message>
    <message>
        <source>SMTP-Server:</source>
        <translation>SMTP server:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Verschlüsselung:</source>
        <translation>Encryption:</translation>
    </message>
    <message>
        <source>STARTTLS (Port 587)</source>
        <translation>STARTTLS (port 587)</translation>
    </message>
    <message>
        <source>TLS (Port 465)</source>
        <translation>TLS (port 465)</translation>
    </message>
    <message>
        <source>keine (nur dieser Computer)</source>
        <translation>none (this computer only)</translation>
    </message>
    <message>
        <source>Benutzername:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>Passwort:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Passwort im Schlüsselbund speichern</source>
        <translation>Keep the password in the keyring</translation>
    </message>
    <message>
        <source>Kein Schlüsselbund: Das Passwort gilt, bis Brevora beendet wird</source>
        <translation>No keyring: the password is kept until Brevora ends</translation>
    </message>
    <message>
        <source>Mails pro Minute:</source>
        <translation>Mails per minute:</translation>
    </message>
    <message>
        <source>Anrede ohne Namen:</source>
        <translation>Greeting without a name:</translation>
    </message>
    <message>
        <source>Verbindung testen</source>
        <translation>Test connection</translation>
    </message>
    <message>
        <source>Empfänger</source>
        <translation>Recipients</translation>
    </message>
    <message>
        <source>Liste importieren …</source>
        <translation>Import list …</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Anrede</source>
        <translation>Salutation</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Prüfung</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Markierte auf die Sperrliste setzen</source>
        <translation>Put the selected on the suppression list</translation>
    </message>
    <message>
        <source>Testmail an mich</source>
        <translation>Test mail to me</translation>
    </message>
    <message>
        <source>An die Liste senden</source>
        <translation>Send to the list</translation>
    </message>
    <message>
        <source>Empfängerliste importieren</source>
        <translation>Import recipient list</translation>
    </message>
    <message>
        <source>Empfängerlisten (*.csv *.txt *.vcf)</source>
        <translation>Recipient lists (*.csv *.txt *.vcf)</translation>
    </message>
    <message>
        <source>wird gesendet</source>
        <translation>will be sent</translation>
    </message>
    <message>
        <source>ungültige Adresse</source>
        <translation>invalid address</translation>
    </message>
    <message>
        <source>doppelt</source>
        <translation>duplicate</translation>
    </message>
    <message>
        <source>abgemeldet (Sperrliste)</source>
        <translation>unsubscribed (suppression list)</translation>
    </message>
    <message>
        <source>Noch keine Liste: CSV-Datei (Spalten E-Mail, Anrede, Name) oder vCard-Datei.</source>
        <translation>No list yet: a CSV file (columns E-Mail, Anrede, Name) or a vCard file.</translation>
    </message>
    <message>
        <source>%1 Empfänger: %2 werden gesendet, %3 ungültig, %4 doppelt, %5 abgemeldet.</source>
        <translation>%1 recipients: %2 will be sent, %3 invalid, %4 duplicate, %5 unsubscribed.</translation>
    </message>
    <message>
        <source>Bitte geben Sie das Passwort Ihres E-Mail-Kontos ein.</source>
        <translation>Please enter the password of your e-mail account.</translation>
    </message>
    <message>
        <source>Das Passwort konnte nicht im Schlüsselbund gespeichert werden: %1</source>
        <translation>The password could not be kept in the keyring: %1</translation>
    </message>
    <message>
        <source>Importieren Sie zuerst eine Liste mit mindestens einer gültigen Adresse.</source>
        <translation>First import a list with at least one valid address.</translation>
    </message>
    <message>
        <source>Die Verbindung zum Server steht, die Anmeldung hat geklappt.</source>
        <translation>The server answers and the login worked.</translation>
    </message>
    <message>
        <source>Keine Verbindung: %1</source>
        <translation>No connection: %1</translation>
    </message>
    <message>
        <source>Die Testmail ist an %1 unterwegs (mit den Daten von %2).</source>
        <translation>The test mail is on its way to %1 (with the data of %2).</translation>
    </message>
    <message>
        <source>Die Testmail wurde nicht angenommen: %1</source>
        <translation>The test mail was not accepted: %1</translation>
    </message>
    <message>
        <source>Ein Newsletter an eine Liste braucht einen Abmeldelink und ein Impressum. Die Prüfung fand:
%1</source>
        <translation>A newsletter to a list needs an unsubscribe link and an imprint. The check found:
%1</translation>
    </message>
    <message>
        <source>Dieser Newsletter wird gerade an diese Liste gesendet, in einem anderen Brevora-Fenster oder über die Kommandozeile. Damit niemand ihn doppelt bekommt, wurde nichts gesendet. Versuchen Sie es noch einmal, wenn dieser Versand beendet ist.</source>
        <translation>This newsletter is being sent to this list right now, in another Brevora window or from the command line. So that nobody gets it twice, nothing was sent. Try again once that send has ended.</translation>
    </message>
    <message>
        <source>Diese Liste hat den Newsletter mit dieser Vorlage schon vollständig bekommen. Noch einmal an alle senden?</source>
        <translation>Everyone on this list has already received the newsletter of this template. Send it to all of them again?</translation>
    </message>
    <message>
        <source>Der unterbrochene Versand geht weiter: %1 Empfänger haben den Newsletter schon, %2 sind offen.%3</source>
        <translation>The interrupted send goes on: %1 recipients have the newsletter already, %2 are left.%3</translation>
    </message>
    <message>
        <source>
Die eine Mail, die beim Abbruch gerade übergeben wurde, wird noch einmal gesendet und kann doppelt ankommen.</source>
        <translation>
The one mail that was being handed over when the send broke off is sent again and may arrive twice.</translation>
    </message>
    <message>
        <source>Den Newsletter jetzt an %1 Empfänger senden?</source>
        <translation>Send the newsletter to %1 recipients now?</translation>
    </message>
    <message>
        <source>E-Mail in Spalte:</source>
        <translation>E-mail in column:</translation>
    </message>
    <message>
        <source>Anrede in:</source>
        <translation>Salutation in:</translation>
    </message>
    <message>
        <source>Name in:</source>
        <translation>Name in:</translation>
    </message>
    <message>
        <source>(keine)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>Spalte %1</source>
        <translation>Column %1</translation>
    </message>
    <message>
        <source>Wählen Sie, in welcher Spalte die E-Mail-Adressen stehen.</source>
        <translation>Choose the column that holds the e-mail addresses.</translation>
    </message>
    <message>
        <source>Der Server wird gefragt …</source>
        <translation>Asking the server …</translation>
    </message>
    <message>
        <source>Ein Versand an eine Liste wurde unterbrochen, bevor er fertig war.

Vorlage: %1
Liste: %2
Gesendet: %3, noch offen: %4

Jetzt weitersenden? Wer den Newsletter schon hat, bekommt ihn nicht noch einmal; höchstens die eine Mail, die beim Abbruch gerade übergeben wurde, kann doppelt ankommen.

„Nein“ fragt beim nächsten Mal wieder (auch das Senden derselben Liste mit dieser Vorlage setzt den Versand fort); „Verwerfen“ sendet den Rest nicht mehr.</source>
        <translation>A send to a list was cut off before it was finished.

Template: %1
List: %2
Sent: %3, still to go: %4

Go on sending now? Whoever has the newsletter already does not get it again; at most the one mail that was being handed over when it was cut off can arrive twice.

“No” asks again next time (sending the same list with this template also goes on with the send); “Discard” does not send the rest.</translation>
    </message>
    <message>
        <source>Der Versand lief über das Konto %1 auf dem Server %2, das so nicht mehr eingestellt ist. Stellen Sie es unter „Newsletter an Liste senden“ wieder ein und senden Sie dieselbe Liste noch einmal: der Versand geht dann weiter.</source>
        <translation>The send went through the account %1 on the server %2, which is no longer set up. Set it up again under “Send newsletter to a list” and send the same list once more: the send then goes on.</translation>
    </message>
    <message>
        <source>Passwort für %1 auf %2:</source>
        <translation>Password of %1 on %2:</translation>
    </message>
</context>
<context>
    <name>brevora::SendProgressWindow</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>Zusammenfassung speichern</source>
        <translation>Save summary</translation>
    </message>
    <message>
        <source>CSV-Dateien (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Gesendet: %1    Fehlgeschlagen: %2    Offen: %3    Übersprungen: %4</source>
        <translation>Sent: %1    Failed: %2    Left: %3    Skipped: %4</translation>
    </message>
    <message>
        <source>Der Newsletter wird gesendet. Sie können Brevora schließen; der Versand läuft in diesem Fenster weiter.</source>
        <translation>The newsletter is being sent. You can close Brevora; the send goes on in this window.</translation>
    </message>
    <message>
        <source>Verbleibende Zeit: etwa %1</source>
        <translation>Time left: about %1</translation>
    </message>
    <message>
        <source>Die Mail, die gerade übergeben wird, geht noch hinaus …</source>
        <translation>The mail being handed over still goes out …</translation>
    </message>
    <message>
        <source>Der Versand ist angehalten.</source>
        <translation>The send is paused.</translation>
    </message>
    <message>
        <source>Der Versand wurde unterbrochen: %1</source>
        <translation>The send was interrupted: %1</translation>
    </message>
    <message>
        <source>Der Versand wurde abgebrochen. Wenn Sie dieselbe Liste mit derselben Vorlage wieder senden, geht er weiter.</source>
        <translation>The send was cancelled. Sending the same list with the same template again takes it up where it stopped.</translation>
    </message>
    <message>
        <source>Fertig: %1 gesendet, %2 fehlgeschlagen, %3 übersprungen.</source>
        <translation>Done: %1 sent, %2 failed, %3 skipped.</translation>
    </message>
    <message>
        <source>Fortsetzen</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Versand an die Liste</source>
        <translation>Sending to the list</translation>
    </message>
    <message>
        <source>Jede Mail wird erst als gesendet vermerkt, wenn der Server sie angenommen hat. Bricht der Versand ab (Absturz, Stromausfall), bietet Brevora beim nächsten Start an, ihn fortzusetzen; höchstens die eine Mail, die gerade übergeben wurde, kann dann doppelt ankommen.</source>
        <translation>A mail counts as sent only once the server has accepted it. If the send breaks off (a crash, a power cut), Brevora offers to go on with it at its next start; at most the one mail that was being handed over may then arrive twice.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Zusammenfassung als CSV …</source>
        <translation>Summary as CSV …</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
