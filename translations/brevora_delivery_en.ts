<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>brevora::DeliveryCommands</name>
    <message>
        <source>Die Outlook-Nachricht konnte nicht erstellt werden: %1 ist abgestürzt.</source>
        <translation>The Outlook message could not be created: %1 crashed.</translation>
    </message>
    <message>
        <source>mit Outlook versenden</source>
        <translation>send with Outlook</translation>
    </message>
    <message>
        <source>mit E-Mail-Programm versenden</source>
        <translation>send with mail program</translation>
    </message>
    <message>
        <source>&quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation>&quot;%1&quot; could not be deleted.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation>&quot;%1&quot; could not be created.</translation>
    </message>
    <message>
        <source>Die E-Mail &quot;%1&quot; konnte nicht erstellt werden.
%2</source>
        <translation>The e-mail &quot;%1&quot; could not be created.
%2</translation>
    </message>
    <message>
        <source>Die Outlook-Nachricht konnte nicht erstellt werden: %1 endete mit dem Code %2.</source>
        <translation>The Outlook message could not be created: %1 ended with code %2.</translation>
    </message>
    <message>
        <source>Die Outlook-Nachricht konnte nicht erstellt werden.
%1</source>
        <translation>The Outlook message could not be created.
%1</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht geschrieben werden.
%2</source>
        <translation>The file &quot;%1&quot; could not be written.
%2</translation>
    </message>
    <message>
        <source>Outlook Nachricht (*.msg);;EML Nachricht (*.eml)</source>
        <translation>Outlook Message (*.msg);;EML Message (*.eml)</translation>
    </message>
    <message>
        <source>EML Nachricht (*.eml)</source>
        <translation>EML Message (*.eml)</translation>
    </message>
    <message>
        <source>HTML Datei (*.html)</source>
        <translation>HTML File (*.html)</translation>
    </message>
    <message>
        <source>Die HTML-Datei &quot;%1&quot; konnte nicht geschrieben werden.
%2</source>
        <translation>The HTML file &quot;%1&quot; could not be written.
%2</translation>
    </message>
    <message>
        <source>Text Datei (*.txt)</source>
        <translation>Text File (*.txt)</translation>
    </message>
    <message>
        <source>Die Textdatei &quot;%1&quot; konnte nicht geschrieben werden.
%2</source>
        <translation>The text file &quot;%1&quot; could not be written.
%2</translation>
    </message>
    <message>
        <source>Der RSS-Feed &quot;%1&quot; konnte nicht geschrieben werden.
%2</source>
        <translation>The RSS feed &quot;%1&quot; could not be written.
%2</translation>
    </message>
    <message>
        <source>Die XML-RSS Feed wurde erfolgreich als %1 geschrieben!</source>
        <translation>The XML-RSS-Feed was succesfully written as %1!</translation>
    </message>
    <message>
        <source>Bitte wählen Sie einen Ordner, in dem Ihre Bilddateien lokal gespeichert werden sollen.</source>
        <translation>Please select a folder, where the Pictures should be installed locally.</translation>
    </message>
    <message>
        <source>Bildexport - Schritt 1</source>
        <translation>Pictureexport - Step 1</translation>
    </message>
    <message>
        <source>Ausgabeordner für Bilddateien auswählen - Schritt 2</source>
        <translation>Choose Destinationfolder for Pictures - Step 2</translation>
    </message>
    <message>
        <source>Diese Bilder konnten nicht in den Ordner &quot;%1&quot; kopiert werden:
%2</source>
        <translation>These pictures could not be copied into the folder &quot;%1&quot;:
%2</translation>
    </message>
    <message>
        <source>Bitte spielen Sie die exportierten Bilder in ein Verzeichnis Ihrer Internetseite und geben Sie im nachfolgenden Dialog deren Position an!</source>
        <translation>Please upload the exported images in a directory of your website and enter the URL of this folder in the following dialog.</translation>
    </message>
    <message>
        <source>Bildexport - Schritt 3</source>
        <translation>Pictureexport - Step 3</translation>
    </message>
    <message>
        <source>Outlook Nachricht (*.msg)</source>
        <translation>Outlook Message (*.msg)</translation>
    </message>
    <message>
        <source>Fertig! Datei wurde unter %1 abgespeichert!</source>
        <translation>Complete! File was saved under %1!</translation>
    </message>
    <message>
        <source>Ihr E-Mail-Programm ist Thunderbird. Soll der Newsletter dort als bearbeitbarer Entwurf geöffnet werden?

Bei &quot;Nein&quot; zeigt Thunderbird die fertige E-Mail an.</source>
        <translation>Your mail program is Thunderbird. Open the newsletter there as an editable draft?

With &quot;No&quot; Thunderbird shows the finished e-mail.</translation>
    </message>
    <message>
        <source>Newsletter an Serien-E-Mail-Programm Sendrix übergeben</source>
        <translation>Use this Newsletter in bulk e-mail program Sendrix</translation>
    </message>
</context>
<context>
    <name>brevora::DeliveryPage</name>
    <message>
        <source>Bitte warten...</source>
        <translation>Please wait...</translation>
    </message>
</context>
<context>
    <name>brevora::NoSendrixForm</name>
    <message>
        <source>Sendrix ansehen</source>
        <translation>View Sendrix</translation>
    </message>
    <message>
        <source>Selbst an eine Liste senden …</source>
        <translation>Send to a list yourself …</translation>
    </message>
</context>
<context>
    <name>brevora::SendrixForm</name>
    <message>
        <source>Sendrix Programm wird gestartet</source>
        <translation>Starting Sendrix program</translation>
    </message>
    <message>
        <source>Sendrix Serienmail-Programm wird gestartet:</source>
        <translation>Sendrix Serialmail is going to be started:</translation>
    </message>
    <message>
        <source>Gehen Sie nun im Sendrix-Programm auf:</source>
        <translation>Open in Sendrix Program at:</translation>
    </message>
    <message>
        <source>Serien-E-Mail schreiben!</source>
        <translation>Write Serial-Mail!</translation>
    </message>
    <message>
        <source>HTML-E-Mail</source>
        <translation>HTML-E-Mail</translation>
    </message>
    <message>
        <source>Öffnen einer bereits vorhandenen E-Mail-Vorlage</source>
        <translation>Open an exisiting E-Mail Template</translation>
    </message>
    <message>
        <source>und öffnen Sie die Datei:</source>
        <translation>and open this File:</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>brevora::WebPicsForm</name>
    <message>
        <source>Bilderziel wählen - Schritt 4</source>
        <translation>Choose Picture Destination - Step 4</translation>
    </message>
    <message>
        <source>Tragen Sie bitte den Pfad Ihrer Homepage sowie das Verzeichnis ein, in das Sie die vorhin erzeugten Grafiken abgelegt haben.</source>
        <translation>Please enter the path on your Homepage, where you want to place the created Images.</translation>
    </message>
    <message>
        <source>Überprüfen Sie, ob Sie die Daten korrekt hochgeladen haben, indem Sie die folgenden Links anklicken. Daraufhin sollte das entsprechende Bild im Webbrowser erscheinen.</source>
        <translation>Please take sure that the Data was correctly uploaded, by clicking the following links. If everything&apos;s OK you should see the Image in your Webbrowser!</translation>
    </message>
    <message>
        <source>Pfad übernehmen und weiter</source>
        <translation>Assume Path and continue</translation>
    </message>
    <message>
        <source>wird geprüft...</source>
        <translation>checking...</translation>
    </message>
    <message>
        <source>erreichbar</source>
        <translation>reachable</translation>
    </message>
    <message>
        <source>nicht gefunden</source>
        <translation>not found</translation>
    </message>
    <message>
        <source>Diese Bilder sind unter der angegebenen Adresse nicht erreichbar:
%1

Empfänger sehen sie dann nicht. Trotzdem fortfahren?</source>
        <translation>These pictures cannot be reached at the address given:
%1

Recipients will not see them. Continue anyway?</translation>
    </message>
</context>
<context>
    <name>brevora::MailWebLibrary</name>
    <message>
        <source>E-Mail-Dateien, die Prüfung von Adressen und die Online-Aktualisierung gehen erst wieder, wenn Brevora neu installiert ist.
%1</source>
        <translation>E-mail files, the check of addresses and the online update work again only once Brevora is installed anew.
%1</translation>
    </message>
</context>
</TS>
