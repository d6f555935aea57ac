<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>brevora::WysiwygEditor</name>
    <message>
        <source>Fettdruck</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Kursiv</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Unterstrichen</source>
        <translation>Underlined</translation>
    </message>
    <message>
        <source>Textfarbe</source>
        <translation>Textcolor</translation>
    </message>
    <message>
        <source>Linksbündig</source>
        <translation>Left aligned</translation>
    </message>
    <message>
        <source>Zentriert</source>
        <translation>Centered</translation>
    </message>
    <message>
        <source>Rechtsbündig</source>
        <translation>Right aligned</translation>
    </message>
    <message>
        <source>Aufzählung mit Punkten</source>
        <translation>Listview</translation>
    </message>
    <message>
        <source>Nummerierte Aufzählung</source>
        <translation>Numbered View</translation>
    </message>
    <message>
        <source>Schriftgrösse</source>
        <comment>button that opens the size box</comment>
        <translation>Textsize</translation>
    </message>
    <message>
        <source>Schriftgrösse</source>
        <comment>size box</comment>
        <translation>Font Size</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>UnDo</translation>
    </message>
    <message>
        <source>Dieser Text enthält HTML, das die WYSIWYG-Ansicht nicht darstellen kann (%1). Er wird hier nur angezeigt, damit nichts verloren geht. Bitte bearbeiten Sie ihn auf der Seite HTML.</source>
        <translation>This text contains HTML that the WYSIWYG view cannot show (%1). It is only displayed here so that nothing gets lost. Please edit it on the HTML page.</translation>
    </message>
    <message>
        <source>Dieser Text ist tiefer verschachtelt, als die WYSIWYG-Ansicht darstellen kann (mehr als %1 Ebenen). Er wird hier vereinfacht und nur zum Lesen angezeigt, damit nichts verloren geht. Bitte bearbeiten Sie ihn auf der Seite HTML.</source>
        <translation>This text is nested deeper than the WYSIWYG view can show (more than %1 levels). It is shown here simplified and read-only so that nothing gets lost. Please edit it on the HTML page.</translation>
    </message>
</context>
</TS>
