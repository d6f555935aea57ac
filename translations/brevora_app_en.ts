<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>brevora::CloseForm</name>
    <message>
        <location filename="../src/gui/document/CloseForm.cpp" line="54"/>
        <source>Wollen Sie die Änderungen in dieser Vorlage speichern?</source>
        <translation>Do you want to save changes to your template file?</translation>
    </message>
    <message>
        <location filename="../src/gui/document/CloseForm.cpp" line="55"/>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <location filename="../src/gui/document/CloseForm.cpp" line="56"/>
        <source>Speichern unter...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <location filename="../src/gui/document/CloseForm.cpp" line="57"/>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <location filename="../src/gui/document/CloseForm.cpp" line="58"/>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>brevora::CommonDialogs</name>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="45"/>
        <source>Warnung</source>
        <translation>&amp;Warning</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="46"/>
        <source>Fehler</source>
        <translation>&amp;Error</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="47"/>
        <source>Bestätigung</source>
        <translation>&amp;Confirm</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="48"/>
        <source>Informationen</source>
        <translation>&amp;Information</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="55"/>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="56"/>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="57"/>
        <source>OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="58"/>
        <source>Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="59"/>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="60"/>
        <source>&amp;Wiederholen</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="61"/>
        <source>&amp;Ignorieren</source>
        <translation>&amp;Ignore</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="62"/>
        <source>A&amp;lle Ja</source>
        <translation>&amp;Yes To All</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="63"/>
        <source>&amp;Alle Nein</source>
        <translation>&amp;No To All</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="64"/>
        <source>&amp;Alle</source>
        <translation>&amp;All</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="65"/>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>brevora::LayoutsForm</name>
    <message>
        <location filename="../src/gui/document/LayoutsForm.cpp" line="62"/>
        <source>Klicken Sie doppelt auf das gewünschte Layout um es auszuwählen!</source>
        <translation>Doubleclick the Template you want to select!</translation>
    </message>
    <message>
        <location filename="../src/gui/document/LayoutsForm.cpp" line="150"/>
        <location filename="../src/gui/document/LayoutsForm.cpp" line="151"/>
        <source>Vorlagen</source>
        <translation>Templates</translation>
    </message>
    <message>
        <location filename="../src/gui/document/LayoutsForm.cpp" line="152"/>
        <source>Klicken Sie doppelt auf die gewünschte Vorlage</source>
        <translation>Doubleclick the desired template</translation>
    </message>
    <message>
        <location filename="../src/gui/document/LayoutsForm.cpp" line="153"/>
        <source>Vorlage auswählen</source>
        <translation>Choose Templates</translation>
    </message>
</context>
<context>
    <name>brevora::MainWindow</name>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="69"/>
        <source>&quot;Language.ini&quot; konnte im Programmordner nicht geschrieben werden; die gewählte Sprache gilt daher nur bis zum Programmende.
%1</source>
        <translation>&quot;Language.ini&quot; could not be written in the program folder, so the chosen language lasts only until the program ends.
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="72"/>
        <source>Diese Seite folgt mit einer späteren Version von Brevora pro.</source>
        <translation>This page comes with a later version of Brevora pro.</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="73"/>
        <source>Der Ordner für die Benutzerdaten konnte nicht angelegt werden.
%1</source>
        <translation>The folder for the user data could not be created.
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="74"/>
        <source>help.html</source>
        <translation>e_help.html</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="368"/>
        <source>Newsmeldungen </source>
        <translation>Newsblocks</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="368"/>
        <source>Kopf- u. Fußzeile  </source>
        <translation>Header and footer</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="368"/>
        <source>Grafiken </source>
        <translation>Pictures</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="369"/>
        <source>Farben und Schriften </source>
        <translation>Colors and Fonts</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="369"/>
        <source>Vorschau </source>
        <translation>Preview</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="369"/>
        <source>Einzelmail senden  </source>
        <translation>Send Singlemail</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="370"/>
        <source>Serienmail Programm  </source>
        <translation>Startup SerialMail Tool</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="374"/>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="375"/>
        <source>Neue Vorlage</source>
        <translation>New Template</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="376"/>
        <location filename="../src/gui/app/MainWindow.cpp" line="404"/>
        <source>Vorlage öffnen</source>
        <translation>Open Template</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="377"/>
        <source>Mustervorlage öffnen</source>
        <translation>Open Example Templates</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="378"/>
        <source>Vorlage speichern</source>
        <translation>Save Template</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="379"/>
        <source>Vorlage speichern unter...</source>
        <translation>Save Template as...</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="380"/>
        <source>Exportieren als...</source>
        <translation>Export as...</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="381"/>
        <source>E-Mail Datei</source>
        <translation>E-Mail File</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="382"/>
        <source>HTML Datei</source>
        <translation>HTML File</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="383"/>
        <source>Text Datei</source>
        <translation>Text File</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="384"/>
        <source>Newsletter ausdrucken</source>
        <translation>Print Newsletter</translation>
    </message>
    <message>
        <source>Newsletter an Liste senden …</source>
        <translation>Send Newsletter to a List …</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="385"/>
        <source>Programm beenden</source>
        <translation>Close Program</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="387"/>
        <source>Expertenoptionen</source>
        <translation>Expertoptions</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="388"/>
        <source>Newsletter mit externen Bildern</source>
        <translation>Newsletter with external images</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="389"/>
        <source>mit E-Mail-Programm versenden</source>
        <translation>send with mail program</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="390"/>
        <source>mit Outlook versenden</source>
        <translation>send with Outlook</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="391"/>
        <source>E-Mail Datei speichern...</source>
        <translation>Save E-Mail File...</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="392"/>
        <source>Outlook Datei speichern...</source>
        <translation>Save Outlook File...</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="393"/>
        <source>RSS-Feed aus Newsletter</source>
        <translation>RSS-Feed from Newsletter</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="395"/>
        <location filename="../src/gui/app/MainWindow.cpp" line="402"/>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="396"/>
        <source>Hilfedatei</source>
        <translation>Helpfile</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="397"/>
        <source>Ohne Outlook Integration starten</source>
        <translation>Start without Outlook Integration</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="398"/>
        <source>beim Programmstart auf Updates überprüfen</source>
        <translation>Check for Updates at startup</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="399"/>
        <source>Jetzt auf Updates überprüfen</source>
        <translation>Check for Update</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="400"/>
        <source>Info</source>
        <translation>Information</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="403"/>
        <source>Programmhilfe anzeigen</source>
        <translation>Show program help</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="405"/>
        <source>Vorlage öffnen</source>
        <comment>Werkzeugleiste: Mustervorlage</comment>
        <translation>Open Example Template</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="406"/>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="407"/>
        <source>Speichern unter...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="408"/>
        <source>Einzelmail senden</source>
        <translation>Send Singlemail</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="409"/>
        <source>Serienmail Programm</source>
        <translation>Startup SerialMail Tool</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="410"/>
        <source>Korvane im Netz</source>
        <translation>Korvane on the web</translation>
    </message>
    <message>
        <source>Unbenannte Kopie von %1</source>
        <translation>Untitled copy of %1</translation>
    </message>
</context>
<context>
    <name>brevora::TemplateCommands</name>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="57"/>
        <source>Die Datei ist nicht vorhanden.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="61"/>
        <source>Das ist keine Datei.</source>
        <translation>This is not a file.</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="66"/>
        <source>Die Datei kann nicht gelesen werden.</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="73"/>
        <source>Die Datei ist keine Brevora-Vorlage.</source>
        <translation>The file is not a Brevora template.</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="83"/>
        <source>&quot;LastFile.ini&quot; konnte nicht geschrieben werden, die Vorlage wird beim nächsten Start daher nicht wieder geöffnet.
%1</source>
        <translation>&quot;LastFile.ini&quot; could not be written, so the template will not be opened again at the next start.
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="93"/>
        <source>Die Sicherungskopie &quot;Old.brv&quot; konnte im Programmordner nicht angelegt werden. &quot;Nein&quot; beim Schließen kann die Änderungen an dieser Vorlage daher nicht zurücknehmen.</source>
        <translation>The backup copy &quot;Old.brv&quot; could not be made in the program folder, so &quot;No&quot; at closing cannot undo the changes to this template.</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="101"/>
        <source>Die Vorlage &quot;%1&quot; kann nicht geöffnet werden.
%2</source>
        <translation>The template &quot;%1&quot; cannot be opened.
%2</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="160"/>
        <source>Vorlage öffnen</source>
        <translation>Open Template</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="184"/>
        <source>Die Vorlage konnte nicht gespeichert werden.
%1</source>
        <translation>The template could not be saved.
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="196"/>
        <source>Die Vorlage ist gespeichert, die E-Mail-Datei &quot;%1&quot; aber nicht.
%2</source>
        <translation>The template is saved, but the e-mail file &quot;%1&quot; is not.
%2</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="216"/>
        <source>Vorlage speichern unter</source>
        <translation>Save Template as</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="224"/>
        <source>Im Ordner Templates dürfen keine eigenen Vorlagen gespeichert werden! Bitte wählen Sie einen anderen Ordner!</source>
        <translation>Don't save into Templates folder. Please use another folder!</translation>
    </message>
    <message>
        <source>Die Vorlage &quot;%1&quot; kann nicht geschrieben werden.
%2

Ihre Änderungen bleiben erhalten: Sie arbeiten jetzt in einer unbenannten Kopie weiter. Wählen Sie beim Speichern einen Ort, an dem Sie schreiben dürfen, zum Beispiel Ihren Dokumente-Ordner.</source>
        <translation>The template &quot;%1&quot; cannot be written.
%2

Your changes are kept: you now go on working in an untitled copy. When you save, choose a place where you may write, for example your Documents folder.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist schreibgeschützt: Sie bearbeiten eine Kopie, &quot;Speichern&quot; fragt nach einem neuen Ort.</source>
        <translation>&quot;%1&quot; is read-only: you are editing a copy, &quot;Save&quot; asks for a new place.</translation>
    </message>
    <message>
        <source>Die leere Vorlage &quot;%1&quot; fehlt; es bleibt die bisherige Vorlage geöffnet.</source>
        <translation>The empty template &quot;%1&quot; is missing; the current template stays open.</translation>
    </message>
    <message>
        <source>Gespeichert: %1, E-Mail-Datei: %2</source>
        <translation>Saved: %1, e-mail file: %2</translation>
    </message>
    <message>
        <source>Die Vorlage konnte nicht auf den zuletzt gespeicherten Stand zurückgesetzt werden.</source>
        <translation>The template could not be returned to its last saved state.</translation>
    </message>
    <message>
        <source>Im Ordner der mitgelieferten Vorlagen dürfen keine eigenen Vorlagen gespeichert werden! Bitte wählen Sie einen anderen Ordner!</source>
        <translation>Your own templates cannot be saved in the folder of the supplied templates! Please choose another folder!</translation>
    </message>
</context>
<context>
    <name>brevora::FailureText</name>
    <message>
        <source>Zugriff verweigert</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Vorgang nicht erlaubt</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>Datei oder Ordner nicht vorhanden</source>
        <translation>No such file or folder</translation>
    </message>
    <message>
        <source>Kein Platz mehr auf dem Datenträger</source>
        <translation>No space left on the disk</translation>
    </message>
    <message>
        <source>Speicherkontingent überschritten</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>Schreibgeschütztes Dateisystem</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>Das ist ein Ordner</source>
        <translation>That is a folder</translation>
    </message>
    <message>
        <source>Das ist kein Ordner</source>
        <translation>That is not a folder</translation>
    </message>
    <message>
        <source>Dateiname zu lang</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Ein-/Ausgabefehler</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>&quot;%1&quot; kann nicht geschrieben werden: %2</source>
        <translation>&quot;%1&quot; cannot be written: %2</translation>
    </message>
    <message>
        <source>Die Blockdatei &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>The block file &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Datei ist bereits vorhanden</source>
        <translation>File exists</translation>
    </message>
    <message>
        <source>Zu viele Ebenen symbolischer Verknüpfungen</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>Ordner ist nicht leer</source>
        <translation>Folder is not empty</translation>
    </message>
    <message>
        <source>Bitte entfernen Sie diesen Ordner oder setzen Sie die Umgebungsvariable TMPDIR auf einen Ordner, der nur Ihnen gehört, und starten Sie Brevora neu.</source>
        <translation>Please remove this folder, or set the environment variable TMPDIR to a folder that belongs to you alone, and start Brevora again.</translation>
    </message>
    <message>
        <source>Der Arbeitsordner &quot;%1&quot; kann nicht angelegt werden: %2.</source>
        <translation>The working folder &quot;%1&quot; cannot be created: %2.</translation>
    </message>
    <message>
        <source>Der Arbeitsordner &quot;%1&quot; kann nicht verwendet werden: %2.</source>
        <translation>The working folder &quot;%1&quot; cannot be used: %2.</translation>
    </message>
    <message>
        <source>Der Arbeitsordner &quot;%1&quot; ist kein eigener Ordner, sondern eine Verknüpfung oder eine Datei.</source>
        <translation>The working folder &quot;%1&quot; is not a folder of its own but a link or a file.</translation>
    </message>
    <message>
        <source>Der Arbeitsordner &quot;%1&quot; gehört einem anderen Benutzer.</source>
        <translation>The working folder &quot;%1&quot; belongs to another user.</translation>
    </message>
    <message>
        <source>Der Arbeitsordner &quot;%1&quot; war für andere beschreibbar und kann nicht ersetzt werden: %2</source>
        <translation>The working folder &quot;%1&quot; was open to others and cannot be replaced: %2</translation>
    </message>
    <message>
        <source>Der Arbeitsordner &quot;%1&quot; kann nicht vor anderen Benutzern geschützt werden: %2.</source>
        <translation>The working folder &quot;%1&quot; cannot be closed to other users: %2.</translation>
    </message>
    <message>
        <source>Der Arbeitsordner &quot;%1&quot; wird immer wieder von jemand anderem ersetzt.</source>
        <translation>The working folder &quot;%1&quot; keeps being replaced by someone else.</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; kann nicht angelegt werden: %2</source>
        <translation>The folder &quot;%1&quot; cannot be created: %2</translation>
    </message>
    <message>
        <source>Die Datei ist schreibgeschützt; heben Sie den Schreibschutz auf oder wählen Sie eine andere Datei.</source>
        <translation>The file is read-only; make it writable or choose another file.</translation>
    </message>
    <message>
        <source>Das ist eine Verknüpfung eines anderen Benutzers in einem Ordner, den alle beschreiben dürfen; bitte wählen Sie eine andere Datei.</source>
        <translation>It is a link of another user in a folder that everyone may write to; please choose another file.</translation>
    </message>
    <message>
        <source>Das ist ein Ordner, keine Datei.</source>
        <translation>It is a folder, not a file.</translation>
    </message>
    <message>
        <source>Das ist ein Gerät, eine Pipe oder ein Socket, keine Datei.</source>
        <translation>It is a device, pipe or socket, not a file.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; kann nicht gelesen werden: %2</source>
        <translation>&quot;%1&quot; cannot be read: %2</translation>
    </message>
    <message>
        <source>Die Seite des Newsletters &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>The newsletter page &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Die Textversion &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>The text version &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Das Bild &quot;%1&quot; ist zu groß (%2 MB).</source>
        <translation>The picture &quot;%1&quot; is too large (%2 MB).</translation>
    </message>
    <message>
        <source>Das Bild &quot;%1&quot; ist zu groß.</source>
        <translation>The picture &quot;%1&quot; is too large.</translation>
    </message>
    <message>
        <source>Das Bild &quot;%1&quot; ist zu groß für eine E-Mail.</source>
        <translation>The picture &quot;%1&quot; is too large for an e-mail.</translation>
    </message>
    <message>
        <source>Die Bilder einer E-Mail dürfen zusammen höchstens %1 MB groß sein.</source>
        <translation>The pictures of one e-mail may take at most %1 MB together.</translation>
    </message>
    <message>
        <source>Das Bild &quot;%1&quot; wurde nicht kopiert: ein Bild gleichen Namens würde &quot;%2&quot; ersetzen.</source>
        <translation>The picture &quot;%1&quot; was not copied: a picture of the same name would replace &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Das Bild &quot;%1&quot; wurde nicht kopiert: ein Bild gleichen Namens würde &quot;%2&quot; ersetzen, und das ist keine frühere Kopie eines Bildes.</source>
        <translation>The picture &quot;%1&quot; was not copied: a picture of the same name would replace &quot;%2&quot;, which is no earlier copy of a picture.</translation>
    </message>
    <message>
        <source>Das Bild &quot;%1&quot; wurde nicht kopiert: &quot;%2&quot; kann nicht geprüft werden: %3</source>
        <translation>The picture &quot;%1&quot; was not copied: &quot;%2&quot; cannot be looked at: %3</translation>
    </message>
    <message>
        <source>Das Versandprotokoll &quot;%1&quot; kann nicht benutzt werden: %2</source>
        <translation>The send journal &quot;%1&quot; cannot be used: %2</translation>
    </message>
    <message>
        <source>Die E-Mail kann nicht zusammengesetzt werden: %1</source>
        <translation>The e-mail cannot be composed: %1</translation>
    </message>
    <message>
        <source>Die Seite des Newsletters kann nicht erstellt werden: %1</source>
        <translation>The newsletter page cannot be made: %1</translation>
    </message>
    <message>
        <source>Die Textversion kann nicht erstellt werden: %1</source>
        <translation>The text version cannot be made: %1</translation>
    </message>
    <message>
        <source>Die E-Mail-Datei kann nicht geschrieben werden: %1</source>
        <translation>The e-mail file cannot be written: %1</translation>
    </message>
</context>
<context>
    <name>brevora::Startup</name>
    <message>
        <source>Der letzte Start von Brevora endete beim Laden der Vorlage &quot;%1&quot;, bevor das Programmfenster erschien. Brevora startet deshalb ohne diese Vorlage; Sie können sie über &quot;Vorlage öffnen&quot; wieder öffnen.</source>
        <translation>The last start of Brevora ended while it loaded the template &quot;%1&quot;, before the program window appeared. Brevora therefore starts without this template; you can open it again with &quot;Open Template&quot;.</translation>
    </message>
</context>
</TS>
