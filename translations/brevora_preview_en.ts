<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>brevora::PreviewPage</name>
    <message>
        <source>Die Vorschau kann nicht angezeigt werden: %1</source>
        <translation>The preview cannot be shown: %1</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Alles auswählen</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Die Vorschau des Newsletters konnte nicht erstellt werden.
%1</source>
        <translation>The preview of the newsletter could not be made.
%1</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Der Newsletter, wie ihn ein E-Mail-Programm am Bildschirm zeigt</source>
        <translation>The newsletter as a mail program shows it on a computer screen</translation>
    </message>
    <message>
        <source>Smartphone</source>
        <translation>Smartphone</translation>
    </message>
    <message>
        <source>Der Newsletter auf einem Smartphone-Bildschirm von 375 Pixeln Breite</source>
        <translation>The newsletter on a smartphone screen 375 pixels wide</translation>
    </message>
    <message>
        <source>Nur Text</source>
        <translation>Plain text</translation>
    </message>
    <message>
        <source>Der reine Text, den die E-Mail für Programme ohne HTML mitführt</source>
        <translation>The plain text the e-mail carries for programs that show no HTML</translation>
    </message>
    <message>
        <source>Im Browser öffnen</source>
        <translation>Open in browser</translation>
    </message>
    <message>
        <source>Die Vorschau im eigenen Web-Browser öffnen</source>
        <translation>Open the preview in your own web browser</translation>
    </message>
    <message>
        <source>Der Link „%1“ wird nicht geöffnet: Aus dem Newsletter öffnen sich nur Web- und E-Mail-Adressen.</source>
        <translation>The link “%1” is not opened: only web and e-mail addresses open from the newsletter.</translation>
    </message>
</context>
<context>
    <name>brevora::TPrintForm</name>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Drucken nicht möglich</source>
        <translation>Printing is not possible</translation>
    </message>
    <message>
        <source>Abbruch durch User</source>
        <translation>Cancelled by user</translation>
    </message>
    <message>
        <source>Fehler!!!</source>
        <translation>Error!!!</translation>
    </message>
</context>
<context>
    <name>brevora::ProgramLibrary</name>
    <message>
        <source>Die Programmdatei „%1“ fehlt im Programmordner „%2“.</source>
        <translation>The program file “%1” is missing from the program folder “%2”.</translation>
    </message>
    <message>
        <source>Die Programmdatei „%1“ konnte nicht geladen werden:
%2</source>
        <translation>The program file “%1” could not be loaded:
%2</translation>
    </message>
    <message>
        <source>Die Programmdatei „%1“ ist beschädigt.</source>
        <translation>The program file “%1” is damaged.</translation>
    </message>
    <message>
        <source>Die Programmdatei „%1“ gehört zu einer anderen Version von Brevora (Schnittstelle %2) und wird nicht verwendet.</source>
        <translation>The program file “%1” belongs to another version of Brevora (interface %2) and is not used.</translation>
    </message>
</context>
</TS>
