<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="de">
<context>
    <name>brevora::CloseForm</name>
    <message>
        <location filename="../src/gui/document/CloseForm.cpp" line="54"/>
        <source>Wollen Sie die Änderungen in dieser Vorlage speichern?</source>
        <translation>Wollen Sie die Änderungen in dieser Vorlage speichern?</translation>
    </message>
    <message>
        <location filename="../src/gui/document/CloseForm.cpp" line="55"/>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <location filename="../src/gui/document/CloseForm.cpp" line="56"/>
        <source>Speichern unter...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <location filename="../src/gui/document/CloseForm.cpp" line="57"/>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <location filename="../src/gui/document/CloseForm.cpp" line="58"/>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>brevora::CommonDialogs</name>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="45"/>
        <source>Warnung</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="46"/>
        <source>Fehler</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="47"/>
        <source>Bestätigung</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="48"/>
        <source>Informationen</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="55"/>
        <source>&amp;Ja</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="56"/>
        <source>&amp;Nein</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="57"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="58"/>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="59"/>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="60"/>
        <source>&amp;Wiederholen</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="61"/>
        <source>&amp;Ignorieren</source>
        <translation>&amp;Ignorieren</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="62"/>
        <source>A&amp;lle Ja</source>
        <translation>A&amp;lle Ja</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="63"/>
        <source>&amp;Alle Nein</source>
        <translation>&amp;Alle Nein</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="64"/>
        <source>&amp;Alle</source>
        <translation>&amp;Alle</translation>
    </message>
    <message>
        <location filename="../src/gui/app/Language.cpp" line="65"/>
        <source>&amp;Hilfe</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>brevora::LayoutsForm</name>
    <message>
        <location filename="../src/gui/document/LayoutsForm.cpp" line="62"/>
        <source>Klicken Sie doppelt auf das gewünschte Layout um es auszuwählen!</source>
        <translation>Klicken Sie doppelt auf das gewünschte Layout um es auszuwählen!</translation>
    </message>
    <message>
        <location filename="../src/gui/document/LayoutsForm.cpp" line="150"/>
        <location filename="../src/gui/document/LayoutsForm.cpp" line="151"/>
        <source>Vorlagen</source>
        <translation>Vorlagen</translation>
    </message>
    <message>
        <location filename="../src/gui/document/LayoutsForm.cpp" line="152"/>
        <source>Klicken Sie doppelt auf die gewünschte Vorlage</source>
        <translation>Klicken Sie doppelt auf die gewünschte Vorlage</translation>
    </message>
    <message>
        <location filename="../src/gui/document/LayoutsForm.cpp" line="153"/>
        <source>Vorlage auswählen</source>
        <translation>Vorlage auswählen</translation>
    </message>
</context>
<context>
    <name>brevora::MainWindow</name>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="69"/>
        <source>&quot;Language.ini&quot; konnte im Programmordner nicht geschrieben werden; die gewählte Sprache gilt daher nur bis zum Programmende.
%1</source>
        <translation>&quot;Language.ini&quot; konnte im Programmordner nicht geschrieben werden; die gewählte Sprache gilt daher nur bis zum Programmende.
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="72"/>
        <source>Diese Seite folgt mit einer späteren Version von Brevora pro.</source>
        <translation>Diese Seite folgt mit einer späteren Version von Brevora pro.</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="73"/>
        <source>Der Ordner für die Benutzerdaten konnte nicht angelegt werden.
%1</source>
        <translation>Der Ordner für die Benutzerdaten konnte nicht angelegt werden.
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="74"/>
        <source>help.html</source>
        <translation>help.html</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="368"/>
        <source>Newsmeldungen </source>
        <translation>Newsmeldungen </translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="368"/>
        <source>Kopf- u. Fußzeile  </source>
        <translation>Kopf- u. Fußzeile  </translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="368"/>
        <source>Grafiken </source>
        <translation>Grafiken </translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="369"/>
        <source>Farben und Schriften </source>
        <translation>Farben und Schriften </translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="369"/>
        <source>Vorschau </source>
        <translation>Vorschau </translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="369"/>
        <source>Einzelmail senden  </source>
        <translation>Einzelmail senden  </translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="370"/>
        <source>Serienmail Programm  </source>
        <translation>Serienmail Programm  </translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="374"/>
        <source>Datei</source>
        <translation>Datei</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="375"/>
        <source>Neue Vorlage</source>
        <translation>Neue Vorlage</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="376"/>
        <location filename="../src/gui/app/MainWindow.cpp" line="404"/>
        <source>Vorlage öffnen</source>
        <translation>Vorlage öffnen</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="377"/>
        <source>Mustervorlage öffnen</source>
        <translation>Mustervorlage öffnen</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="378"/>
        <source>Vorlage speichern</source>
        <translation>Vorlage speichern</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="379"/>
        <source>Vorlage speichern unter...</source>
        <translation>Vorlage speichern unter...</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="380"/>
        <source>Exportieren als...</source>
        <translation>Exportieren als...</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="381"/>
        <source>E-Mail Datei</source>
        <translation>E-Mail Datei</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="382"/>
        <source>HTML Datei</source>
        <translation>HTML Datei</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="383"/>
        <source>Text Datei</source>
        <translation>Text Datei</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="384"/>
        <source>Newsletter ausdrucken</source>
        <translation>Newsletter ausdrucken</translation>
    </message>
    <message>
        <source>Newsletter an Liste senden …</source>
        <translation>Newsletter an Liste senden …</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="385"/>
        <source>Programm beenden</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="387"/>
        <source>Expertenoptionen</source>
        <translation>Expertenoptionen</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="388"/>
        <source>Newsletter mit externen Bildern</source>
        <translation>Newsletter mit externen Bildern</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="389"/>
        <source>mit E-Mail-Programm versenden</source>
        <translation>mit E-Mail-Programm versenden</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="390"/>
        <source>mit Outlook versenden</source>
        <translation>mit Outlook versenden</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="391"/>
        <source>E-Mail Datei speichern...</source>
        <translation>E-Mail Datei speichern...</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="392"/>
        <source>Outlook Datei speichern...</source>
        <translation>Outlook Datei speichern...</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="393"/>
        <source>RSS-Feed aus Newsletter</source>
        <translation>RSS-Feed aus Newsletter</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="395"/>
        <location filename="../src/gui/app/MainWindow.cpp" line="402"/>
        <source>Hilfe</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="396"/>
        <source>Hilfedatei</source>
        <translation>Hilfedatei</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="397"/>
        <source>Ohne Outlook Integration starten</source>
        <translation>Ohne Outlook Integration starten</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="398"/>
        <source>beim Programmstart auf Updates überprüfen</source>
        <translation>beim Programmstart auf Updates überprüfen</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="399"/>
        <source>Jetzt auf Updates überprüfen</source>
        <translation>Jetzt auf Updates überprüfen</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="400"/>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="403"/>
        <source>Programmhilfe anzeigen</source>
        <translation>Programmhilfe anzeigen</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="405"/>
        <source>Vorlage öffnen</source>
        <comment>Werkzeugleiste: Mustervorlage</comment>
        <translation>Vorlage öffnen</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="406"/>
        <source>Speichern</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="407"/>
        <source>Speichern unter...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="408"/>
        <source>Einzelmail senden</source>
        <translation>Einzelmail senden</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="409"/>
        <source>Serienmail Programm</source>
        <translation>Serienmail Programm</translation>
    </message>
    <message>
        <location filename="../src/gui/app/MainWindow.cpp" line="410"/>
        <source>Korvane im Netz</source>
        <translation>Korvane im Netz</translation>
    </message>
    <message>
        <source>Unbenannte Kopie von %1</source>
        <translation>Unbenannte Kopie von %1</translation>
    </message>
</context>
<context>
    <name>brevora::TemplateCommands</name>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="57"/>
        <source>Die Datei ist nicht vorhanden.</source>
        <translation>Die Datei ist nicht vorhanden.</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="61"/>
        <source>Das ist keine Datei.</source>
        <translation>Das ist keine Datei.</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="66"/>
        <source>Die Datei kann nicht gelesen werden.</source>
        <translation>Die Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="73"/>
        <source>Die Datei ist keine Brevora-Vorlage.</source>
        <translation>Die Datei ist keine Brevora-Vorlage.</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="83"/>
        <source>&quot;LastFile.ini&quot; konnte nicht geschrieben werden, die Vorlage wird beim nächsten Start daher nicht wieder geöffnet.
%1</source>
        <translation>&quot;LastFile.ini&quot; konnte nicht geschrieben werden, die Vorlage wird beim nächsten Start daher nicht wieder geöffnet.
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="93"/>
        <source>Die Sicherungskopie &quot;Old.brv&quot; konnte im Programmordner nicht angelegt werden. &quot;Nein&quot; beim Schließen kann die Änderungen an dieser Vorlage daher nicht zurücknehmen.</source>
        <translation>Die Sicherungskopie &quot;Old.brv&quot; konnte im Programmordner nicht angelegt werden. &quot;Nein&quot; beim Schließen kann die Änderungen an dieser Vorlage daher nicht zurücknehmen.</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="101"/>
        <source>Die Vorlage &quot;%1&quot; kann nicht geöffnet werden.
%2</source>
        <translation>Die Vorlage &quot;%1&quot; kann nicht geöffnet werden.
%2</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="160"/>
        <source>Vorlage öffnen</source>
        <translation>Vorlage öffnen</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="184"/>
        <source>Die Vorlage konnte nicht gespeichert werden.
%1</source>
        <translation>Die Vorlage konnte nicht gespeichert werden.
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="196"/>
        <source>Die Vorlage ist gespeichert, die E-Mail-Datei &quot;%1&quot; aber nicht.
%2</source>
        <translation>Die Vorlage ist gespeichert, die E-Mail-Datei &quot;%1&quot; aber nicht.
%2</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="216"/>
        <source>Vorlage speichern unter</source>
        <translation>Vorlage speichern unter</translation>
    </message>
    <message>
        <location filename="../src/gui/document/TemplateCommands.cpp" line="224"/>
        <source>Im Ordner Templates dürfen keine eigenen Vorlagen gespeichert werden! Bitte wählen Sie einen anderen Ordner!</source>
        <translation>Im Ordner Templates dürfen keine eigenen Vorlagen gespeichert werden! Bitte wählen Sie einen anderen Ordner!</translation>
    </message>
    <message>
        <source>Die Vorlage &quot;%1&quot; kann nicht geschrieben werden.
%2

Ihre Änderungen bleiben erhalten: Sie arbeiten jetzt in einer unbenannten Kopie weiter. Wählen Sie beim Speichern einen Ort, an dem Sie schreiben dürfen, zum Beispiel Ihren Dokumente-Ordner.</source>
        <translation>Die Vorlage &quot;%1&quot; kann nicht geschrieben werden.
%2

Ihre Änderungen bleiben erhalten: Sie arbeiten jetzt in einer unbenannten Kopie weiter. Wählen Sie beim Speichern einen Ort, an dem Sie schreiben dürfen, zum Beispiel Ihren Dokumente-Ordner.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist schreibgeschützt: Sie bearbeiten eine Kopie, &quot;Speichern&quot; fragt nach einem neuen Ort.</source>
        <translation>&quot;%1&quot; ist schreibgeschützt: Sie bearbeiten eine Kopie, &quot;Speichern&quot; fragt nach einem neuen Ort.</translation>
    </message>
    <message>
        <source>Die leere Vorlage &quot;%1&quot; fehlt; es bleibt die bisherige Vorlage geöffnet.</source>
        <translation>Die leere Vorlage &quot;%1&quot; fehlt; es bleibt die bisherige Vorlage geöffnet.</translation>
    </message>
    <message>
        <source>Gespeichert: %1, E-Mail-Datei: %2</source>
        <translation>Gespeichert: %1, E-Mail-Datei: %2</translation>
    </message>
    <message>
        <source>Die Vorlage konnte nicht auf den zuletzt gespeicherten Stand zurückgesetzt werden.</source>
        <translation>Die Vorlage konnte nicht auf den zuletzt gespeicherten Stand zurückgesetzt werden.</translation>
    </message>
    <message>
        <source>Im Ordner der mitgelieferten Vorlagen dürfen keine eigenen Vorlagen gespeichert werden! Bitte wählen Sie einen anderen Ordner!</source>
        <translation>Im Ordner der mitgelieferten Vorlagen dürfen keine eigenen Vorlagen gespeichert werden! Bitte wählen Sie einen anderen Ordner!</translation>
    </message>
</context>
<context>
    <name>brevora::FailureText</name>
    <message>
        <source>Zugriff verweigert</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Vorgang nicht erlaubt</source>
        <translation>Vorgang nicht erlaubt</translation>
    </message>
    <message>
        <source>Datei oder Ordner nicht vorhanden</source>
        <translation>Datei oder Ordner nicht vorhanden</translation>
    </message>
    <message>
        <source>Kein Platz mehr auf dem Datenträger</source>
        <translation>Kein Platz mehr auf dem Datenträger</translation>
    </message>
    <message>
        <source>Speicherkontingent überschritten</source>
        <translation>Speicherkontingent überschritten</translation>
    </message>
    <message>
        <source>Schreibgeschütztes Dateisystem</source>
        <translation>Schreibgeschütztes Dateisystem</translation>
    </message>
    <message>
        <source>Das ist ein Ordner</source>
        <translation>Das ist ein Ordner</translation>
    </message>
    <message>
        <source>Das ist kein Ordner</source>
        <translation>Das ist kein Ordner</translation>
    </message>
    <message>
        <source>Dateiname zu lang</source>
        <translation>Dateiname zu lang</translation>
    </message>
    <message>
        <source>Ein-/Ausgabefehler</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>&quot;%1&quot; kann nicht geschrieben werden: %2</source>
        <translation>&quot;%1&quot; kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Die Blockdatei &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>Die Blockdatei &quot;%1&quot; kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Datei ist bereits vorhanden</source>
        <translation>Datei ist bereits vorhanden</translation>
    </message>
    <message>
        <source>Zu viele Ebenen symbolischer Verknüpfungen</source>
        <translation>Zu viele Ebenen symbolischer Verknüpfungen</translation>
    </message>
    <message>
        <source>Ordner ist nicht leer</source>
        <translation>Ordner ist nicht leer</translation>
    </message>
    <message>
        <source>Bitte entfernen Sie diesen Ordner oder setzen Sie die Umgebungsvariable TMPDIR auf einen Ordner, der nur Ihnen gehört, und starten Sie Brevora neu.</source>
        <translation>Bitte entfernen Sie diesen Ordner oder setzen Sie die Umgebungsvariable TMPDIR auf einen Ordner, der nur Ihnen gehört, und starten Sie Brevora neu.</translation>
    </message>
    <message>
        <source>Der Arbeitsordner &quot;%1&quot; kann nicht angelegt werden: %2.</source>
        <translation>Der Arbeitsordner &quot;%1&quot; kann nicht angelegt werden: %2.</translation>
    </message>
    <message>
        <source>Der Arbeitsordner &quot;%1&quot; kann nicht verwendet werden: %2.</source>
        <translation>Der Arbeitsordner &quot;%1&quot; kann nicht verwendet werden: %2.</translation>
    </message>
    <message>
        <source>Der Arbeitsordner &quot;%1&quot; ist kein eigener Ordner, sondern eine Verknüpfung oder eine Datei.</source>
        <translation>Der Arbeitsordner &quot;%1&quot; ist kein eigener Ordner, sondern eine Verknüpfung oder eine Datei.</translation>
    </message>
    <message>
        <source>Der Arbeitsordner &quot;%1&quot; gehört einem anderen Benutzer.</source>
        <translation>Der Arbeitsordner &quot;%1&quot; gehört einem anderen Benutzer.</translation>
    </message>
    <message>
        <source>Der Arbeitsordner &quot;%1&quot; war für andere beschreibbar und kann nicht ersetzt werden: %2</source>
        <translation>Der Arbeitsordner &quot;%1&quot; war für andere beschreibbar und kann nicht ersetzt werden: %2</translation>
    </message>
    <message>
        <source>Der Arbeitsordner &quot;%1&quot; kann nicht vor anderen Benutzern geschützt werden: %2.</source>
        <translation>Der Arbeitsordner &quot;%1&quot; kann nicht vor anderen Benutzern geschützt werden: %2.</translation>
    </message>
    <message>
        <source>Der Arbeitsordner &quot;%1&quot; wird immer wieder von jemand anderem ersetzt.</source>
        <translation>Der Arbeitsordner &quot;%1&quot; wird immer wieder von jemand anderem ersetzt.</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; kann nicht angelegt werden: %2</source>
        <translation>Der Ordner &quot;%1&quot; kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Die Datei ist schreibgeschützt; heben Sie den Schreibschutz auf oder wählen Sie eine andere Datei.</source>
        <translation>Die Datei ist schreibgeschützt; heben Sie den Schreibschutz auf oder wählen Sie eine andere Datei.</translation>
    </message>
    <message>
        <source>Das ist eine Verknüpfung eines anderen Benutzers in einem Ordner, den alle beschreiben dürfen; bitte wählen Sie eine andere Datei.</source>
        <translation>Das ist eine Verknüpfung eines anderen Benutzers in einem Ordner, den alle beschreiben dürfen; bitte wählen Sie eine andere Datei.</translation>
    </message>
    <message>
        <source>Das ist ein Ordner, keine Datei.</source>
        <translation>Das ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>Das ist ein Gerät, eine Pipe oder ein Socket, keine Datei.</source>
        <translation>Das ist ein Gerät, eine Pipe oder ein Socket, keine Datei.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; kann nicht gelesen werden: %2</source>
        <translation>&quot;%1&quot; kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Die Seite des Newsletters &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>Die Seite des Newsletters &quot;%1&quot; kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Die Textversion &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>Die Textversion &quot;%1&quot; kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Das Bild &quot;%1&quot; ist zu groß (%2 MB).</source>
        <translation>Das Bild &quot;%1&quot; ist zu groß (%2 MB).</translation>
    </message>
    <message>
        <source>Das Bild &quot;%1&quot; ist zu groß.</source>
        <translation>Das Bild &quot;%1&quot; ist zu groß.</translation>
    </message>
    <message>
        <source>Das Bild &quot;%1&quot; ist zu groß für eine E-Mail.</source>
        <translation>Das Bild &quot;%1&quot; ist zu groß für eine E-Mail.</translation>
    </message>
    <message>
        <source>Die Bilder einer E-Mail dürfen zusammen höchstens %1 MB groß sein.</source>
        <translation>Die Bilder einer E-Mail dürfen zusammen höchstens %1 MB groß sein.</translation>
    </message>
    <message>
        <source>Das Bild &quot;%1&quot; wurde nicht kopiert: ein Bild gleichen Namens würde &quot;%2&quot; ersetzen.</source>
        <translation>Das Bild &quot;%1&quot; wurde nicht kopiert: ein Bild gleichen Namens würde &quot;%2&quot; ersetzen.</translation>
    </message>
    <message>
        <source>Das Bild &quot;%1&quot; wurde nicht kopiert: ein Bild gleichen Namens würde &quot;%2&quot; ersetzen, und das ist keine frühere Kopie eines Bildes.</source>
        <translation>Das Bild &quot;%1&quot; wurde nicht kopiert: ein Bild gleichen Namens würde &quot;%2&quot; ersetzen, und das ist keine frühere Kopie eines Bildes.</translation>
    </message>
    <message>
        <source>Das Bild &quot;%1&quot; wurde nicht kopiert: &quot;%2&quot; kann nicht geprüft werden: %3</source>
        <translation>Das Bild &quot;%1&quot; wurde nicht kopiert: &quot;%2&quot; kann nicht geprüft werden: %3</translation>
    </message>
    <message>
        <source>Das Versandprotokoll &quot;%1&quot; kann nicht benutzt werden: %2</source>
        <translation>Das Versandprotokoll &quot;%1&quot; kann nicht benutzt werden: %2</translation>
    </message>
    <message>
        <source>Die E-Mail kann nicht zusammengesetzt werden: %1</source>
        <translation>Die E-Mail kann nicht zusammengesetzt werden: %1</translation>
    </message>
    <message>
        <source>Die Seite des Newsletters kann nicht erstellt werden: %1</source>
        <translation>Die Seite des Newsletters kann nicht erstellt werden: %1</translation>
    </message>
    <message>
        <source>Die Textversion kann nicht erstellt werden: %1</source>
        <translation>Die Textversion kann nicht erstellt werden: %1</translation>
    </message>
    <message>
        <source>Die E-Mail-Datei kann nicht geschrieben werden: %1</source>
        <translation>Die E-Mail-Datei kann nicht geschrieben werden: %1</translation>
    </message>
</context>
<context>
    <name>brevora::Startup</name>
    <message>
        <source>Der letzte Start von Brevora endete beim Laden der Vorlage &quot;%1&quot;, bevor das Programmfenster erschien. Brevora startet deshalb ohne diese Vorlage; Sie können sie über &quot;Vorlage öffnen&quot; wieder öffnen.</source>
        <translation>Der letzte Start von Brevora endete beim Laden der Vorlage &quot;%1&quot;, bevor das Programmfenster erschien. Brevora startet deshalb ohne diese Vorlage; Sie können sie über &quot;Vorlage öffnen&quot; wieder öffnen.</translation>
    </message>
</context>
</TS>
