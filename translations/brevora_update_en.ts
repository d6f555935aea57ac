<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>brevora::OnlineUpdate</name>
    <message>
        <source>Online Aktualisierung</source>
        <translation>Online Update</translation>
    </message>
    <message>
        <source>Suche nach Aktualisierungen...</source>
        <translation>Checking for updates...</translation>
    </message>
    <message>
        <source>Lade Dateien herunter...</source>
        <translation>Downloading files...</translation>
    </message>
    <message>
        <source>Prozesss fertig!</source>
        <translation>Update completed!</translation>
    </message>
    <message>
        <source>Aktuelle Version:</source>
        <translation>Update Version:</translation>
    </message>
    <message>
        <source>Ziel: %1</source>
        <translation>Destination: %1</translation>
    </message>
    <message>
        <source>Quelle: %1</source>
        <translation>Source: %1</translation>
    </message>
    <message>
        <source>Datei: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Empfange Datei Information... Bitte warten.</source>
        <translation>Retreiving file information... please wait.</translation>
    </message>
    <message>
        <source>Fortschritt: %1.%2 min, Verbleibend: %3.%4 min  (%5 von %6 Kb)</source>
        <translation>Elapsed: %1.%2 min, Remaining: %3.%4 min  (%5 of %6 Kb)</translation>
    </message>
    <message>
        <source>Lade Datei %1 von %2 herunter</source>
        <translation>Downloading file %1 of %2</translation>
    </message>
    <message>
        <source>Installiere Datei %1 von %2</source>
        <translation>Installing file %1 of %2</translation>
    </message>
    <message>
        <source>Installationsdatei wurde erfolgreich heruntergeladen. Drücken Sie OK um das Setup zu starten.</source>
        <translation>Setup downloaded successfully. Press OK to start setup.</translation>
    </message>
    <message>
        <source>Das Programm %1 ist noch geöffnet. Bitte schliessen Sie das Programm und drücken Sie OK.</source>
        <translation>The application, %1, is open. Close the application and press OK to continue.</translation>
    </message>
    <message>
        <source>Das Programm ist noch geöffnet. Wollen Sie das Programm schliessen?</source>
        <translation>Application is still open. Do you want Net Update to close the application?</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Eine neue Version ist verfügbar.</source>
        <translation>A new version is availabe.</translation>
    </message>
    <message>
        <source>Möchten Sie diese Installationsdatei herunterladen und ausführen?</source>
        <translation>Do you want to download latest version?</translation>
    </message>
    <message>
        <source>Es ist keine neuere Version verfügbar!</source>
        <translation>No newer version is available.</translation>
    </message>
    <message>
        <source>Aktualisierung abgebrochen. Folgende Datei wurde nicht gefunden: %1</source>
        <translation>Update cancelled. File not found: %1</translation>
    </message>
    <message>
        <source>Aktualisierung abgebrochen. Datei korrupt: %1</source>
        <translation>Update cancelled. File corrupt: %1</translation>
    </message>
    <message>
        <source>Sind Sie sicher, daß Sie das Programm schließen möchten?</source>
        <translation>Are you sure you want to exit?</translation>
    </message>
    <message>
        <source>Zielserver ist nicht erreichbar. Bitte überprüfen Sie Ihre Internet Einstellungen.</source>
        <translation>Host is unreachable. Please check your Internet connection.</translation>
    </message>
    <message>
        <source>Die Aktualisierung ist noch nicht abgeschlossen. Möchten Sie wirklich abbrechen?</source>
        <translation>The update is not complete. Are you sure you want to cancel?</translation>
    </message>
    <message>
        <source>Fehler 404 - auf folgende Datei kann nicht zugegriffen werden:</source>
        <translation>Error 404: - File not found or inaccessible:</translation>
    </message>
    <message>
        <source>Verbindung zum Server wurde unterbrochen. Bitte stellen Sie diese wieder her und versuchen Sie es erneut.</source>
        <translation>Connection with remote server lost. Restore connection and try again.</translation>
    </message>
    <message>
        <source>Die Adresse des Update-Servers wird nicht verwendet, weil sie nicht über HTTPS geschützt ist:
%1</source>
        <translation>The address of the update server is not used because it is not protected by HTTPS:
%1</translation>
    </message>
    <message>
        <source>Die Aktualisierung ist fehlgeschlagen:
%1</source>
        <translation>The update failed:
%1</translation>
    </message>
    <message>
        <source>Der Update-Server hat sich mit einem Zertifikat gemeldet, dem nicht vertraut wird; die Verbindung wurde deshalb nicht aufgebaut:
%1

Bitte prüfen Sie Datum und Uhrzeit Ihres Computers und versuchen Sie es später noch einmal.</source>
        <translation>The update server presented a certificate that is not trusted, so no connection was made:
%1

Please check the date and time of your computer and try again later.</translation>
    </message>
</context>
</TS>
