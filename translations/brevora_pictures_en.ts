<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>brevora::GraphicsPage</name>
    <message>
        <source>Trenngrafik für News-Blöcke öffnen</source>
        <translation>Open Separator Image</translation>
    </message>
    <message>
        <source>Trenngrafik für Impressum öffnen</source>
        <translation>Open Footer Image</translation>
    </message>
</context>
<context>
    <name>brevora::PictureChooser</name>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Die Datei „%1“ kann nicht gelesen werden. Bitte prüfen Sie, ob sie vorhanden ist und Sie sie öffnen dürfen.</source>
        <translation>The file “%1” cannot be read. Please check that it exists and that you may open it.</translation>
    </message>
    <message>
        <source>Die Datei „%1“ ist kein JPEG-Bild. Bitte wählen Sie ein Bild im Format JPG.</source>
        <translation>The file “%1” is not a JPEG picture. Please choose a picture in JPG format.</translation>
    </message>
    <message>
        <source>Das Bild „%1“ ist unvollständig: die Datei endet, bevor das Bild vollständig ist.</source>
        <translation>The picture “%1” is incomplete: the file ends before the picture is complete.</translation>
    </message>
    <message>
        <source>Das Bild „%1“ ist beschädigt oder in einer Form gespeichert, die nicht gelesen werden kann.</source>
        <translation>The picture “%1” is damaged or stored in a form that cannot be read.</translation>
    </message>
    <message>
        <source>Das Bild „%1“ ist zu groß. Bitte verkleinern Sie es vorher mit einem Bildprogramm.</source>
        <translation>The picture “%1” is too large. Please make it smaller with a picture program first.</translation>
    </message>
    <message>
        <source>Das Bild kann nicht im Bilderordner „%1“ gespeichert werden. Bitte prüfen Sie, ob der Ordner beschreibbar ist und genug freier Platz vorhanden ist.</source>
        <translation>The picture cannot be saved in the picture folder “%1”. Please check that the folder is writable and has enough free space.</translation>
    </message>
    <message>
        <source>Das Bild „%1“ kann nicht verwendet werden.</source>
        <translation>The picture “%1” cannot be used.</translation>
    </message>
</context>
<context>
    <name>brevora::TResizeForm</name>
    <message>
        <source>Bildqualität (Kompression) </source>
        <translation>Picturequality (Compression) </translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Bitte geben Sie nur ganzzahlige Werte ein!</source>
        <translation>Please enter only integer values!</translation>
    </message>
    <message>
        <source>Die minimale Bildgröße liegt bei zwei Pixeln!</source>
        <translation>The minimum image size is two pixels!</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Bild auf die empfohlene Breite von</source>
        <translation>Change Picture width to the recommended width of</translation>
    </message>
    <message>
        <source>Pixel ändern?</source>
        <translation>Pixels?</translation>
    </message>
    <message>
        <source>Stellen Sie hier die Qualität ein, die Ihr Bild haben soll.</source>
        <translation>Please adjust the Quality your picture should have.</translation>
    </message>
    <message>
        <source>ACHTUNG je höher die Qualität um so größer die Datei!</source>
        <translation>ATTENTION! The higher the Quality bigger the Filesize!</translation>
    </message>
    <message>
        <source>Bild glätten (Antialias)</source>
        <translation>Glaze Picture (Antialias)</translation>
    </message>
    <message>
        <source>Größe verändern</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Größe beibehalten</source>
        <translation>No</translation>
    </message>
</context>
</TS>
