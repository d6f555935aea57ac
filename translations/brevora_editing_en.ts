<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>brevora::AboutBox</name>
    <message>
        <source>Update suchen</source>
        <translation>Search Update</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Über %1</source>
        <translation>About %1</translation>
    </message>
</context>
<context>
    <name>brevora::BlockPage</name>
    <message>
        <source>Newsmeldungen</source>
        <translation>Newsblocks</translation>
    </message>
    <message>
        <source>Neue Meldung</source>
        <translation>New Block</translation>
    </message>
    <message>
        <source>Meldung löschen</source>
        <translation>Delete Newsblock</translation>
    </message>
    <message>
        <source>Meldung nach oben verschieben</source>
        <translation>Move Message up</translation>
    </message>
    <message>
        <source>Meldung nach unten verschieben</source>
        <translation>Move Message down</translation>
    </message>
    <message>
        <source>Artikelübersicht einblenden</source>
        <translation>Display Overview</translation>
    </message>
    <message>
        <source>Nummerierung</source>
        <translation>Numbering</translation>
    </message>
    <message>
        <source>Überschrift für die Newsmeldung</source>
        <translation>Headline for Newsblock</translation>
    </message>
    <message>
        <source>Text für den Link unter der Newsmeldung</source>
        <translation>Linktext below Newsblock</translation>
    </message>
    <message>
        <source>Link-Adresse (URL)</source>
        <translation>Link address (URL)</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Bild öffnen</source>
        <translation>Open Picture</translation>
    </message>
    <message>
        <source>kein Bild verwenden</source>
        <translation>Use no Picture</translation>
    </message>
    <message>
        <source>Bild links vom Text</source>
        <translation>Picture left</translation>
    </message>
    <message>
        <source>Bild rechts vom Text</source>
        <translation>Picture right</translation>
    </message>
    <message>
        <source>Die Textansicht WYSIWYG folgt. Bitte bearbeiten Sie den Text auf der Seite HTML.</source>
        <translation>The WYSIWYG view is coming. Please edit the text on the HTML page.</translation>
    </message>
</context>
<context>
    <name>brevora::ColoursFontsPage</name>
    <message>
        <source>Farben</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Text Farbe</source>
        <translation>Text Color</translation>
    </message>
    <message>
        <source>Link Farbe</source>
        <translation>Link Color</translation>
    </message>
    <message>
        <source>Hintergrund Farbe</source>
        <translation>Background Color</translation>
    </message>
    <message>
        <source>Rahmen Farbe</source>
        <translation>Border Color</translation>
    </message>
    <message>
        <source>Rahmen um Newsletter</source>
        <translation>Border around Newsletter</translation>
    </message>
    <message>
        <source>Rahmenstärke:</source>
        <translation>Bordersize:</translation>
    </message>
    <message>
        <source>Hinweise und Tipps</source>
        <translation>Hints and Tips</translation>
    </message>
    <message>
        <source>Wo sind die anderen Schriftarten?</source>
        <translation>Where are the other characters?</translation>
    </message>
    <message>
        <source>Warum kann ich nur eine Schrift wählen?</source>
        <translation>Why can I only choose one font?</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Achtung! Hintergrund und Text- bzw. Linkfarbe haben den gleichen Wert! Möchten Sie diese Änderung wirklich auführen?</source>
        <translation>Attention! Background color and text or link color have the same value! Do you really want to set these values?</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>&apos;%1&apos; ist keine gültige Ganzzahl.</source>
        <translation>'%1' is not a valid integer value.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Bitte geben Sie nur Zahlen ein!</source>
        <translation>Please enter only numbers!</translation>
    </message>
    <message>
        <source>Smartphones</source>
        <translation>Smartphones</translation>
    </message>
    <message>
        <source>Für Smartphones optimieren</source>
        <translation>Optimise for phones</translation>
    </message>
    <message>
        <source>Auf schmalen Bildschirmen nimmt der Newsletter die ganze Breite ein, Bilder stehen über ihrem Text und die Schrift bleibt mindestens 14 Pixel groß. Am Computer sieht er aus wie bisher.</source>
        <translation>On narrow screens the newsletter takes the whole width, pictures stand above their text and the text stays at least 14 pixels high. On a computer it looks as before.</translation>
    </message>
</context>
<context>
    <name>brevora::GraphicsPage</name>
    <message>
        <source>Kopfgrafik</source>
        <translation>Header image</translation>
    </message>
    <message>
        <source>Trenngrafik zwischen den Meldungen</source>
        <translation>Separator between newsblocks</translation>
    </message>
    <message>
        <source>Trenngrafik über dem Impressum</source>
        <translation>Separator above the imprint</translation>
    </message>
    <message>
        <source>Kopfgrafik öffnen</source>
        <translation>Open Header Image</translation>
    </message>
    <message>
        <source>Trenngrafik öffnen</source>
        <translation>Open Separator</translation>
    </message>
    <message>
        <source>Keine Trenngrafik</source>
        <translation>No Separator</translation>
    </message>
    <message>
        <source>Keine Trenngrafik</source>
        <comment>imprint separator</comment>
        <translation>No Footerpic</translation>
    </message>
    <message>
        <source>links</source>
        <translation>left</translation>
    </message>
    <message>
        <source>zentriert</source>
        <translation>centered</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>right</translation>
    </message>
    <message>
        <source>Trenngrafik unter Kopfzeile</source>
        <translation>Separator also in Header</translation>
    </message>
</context>
<context>
    <name>brevora::HeaderFooterPage</name>
    <message>
        <source>Kopfzeile</source>
        <translation>Header</translation>
    </message>
    <message>
        <source>Fußzeile</source>
        <translation>Footer</translation>
    </message>
    <message>
        <source>Unsubscribe Link (Newsletter abbestellen)</source>
        <translation>Unsubscribe Link</translation>
    </message>
    <message>
        <source>Sprungmarken</source>
        <translation>Anchors</translation>
    </message>
    <message>
        <source>Betreff der E-Mail</source>
        <translation>Subject of Email</translation>
    </message>
    <message>
        <source>Kopfzeile der E-Mail</source>
        <translation>Header of Email</translation>
    </message>
    <message>
        <source>Zweite Überschrift / Einleitung</source>
        <translation>Second headline / introduction</translation>
    </message>
    <message>
        <source>Text vor dem Datum</source>
        <translation>Text before date</translation>
    </message>
    <message>
        <source>Impressum</source>
        <translation>Imprint</translation>
    </message>
    <message>
        <source>Zusatz (z. B. Handelsregister)</source>
        <translation>Additional line (e.g. commercial register)</translation>
    </message>
    <message>
        <source>Kontakt-E-Mail-Adresse</source>
        <translation>Contact e-mail address</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Home page</translation>
    </message>
    <message>
        <source>Linktext</source>
        <translation>Link text</translation>
    </message>
    <message>
        <source>Link-Adresse</source>
        <translation>Link address</translation>
    </message>
    <message>
        <source>Datum Ein/Aus</source>
        <translation>Display Date on/off</translation>
    </message>
    <message>
        <source>Datum:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Sprungmarken unter den Blöcken</source>
        <translation>Anchor links below blocks</translation>
    </message>
    <message>
        <source>Linktext:</source>
        <translation>Linktext:</translation>
    </message>
    <message>
        <source>Ausrichtung:</source>
        <translation>Orientation:</translation>
    </message>
    <message>
        <source>links</source>
        <translation>left</translation>
    </message>
    <message>
        <source>mittig</source>
        <translation>center</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>right</translation>
    </message>
    <message>
        <source>Betreff erweitern</source>
        <translation>Enhance Subject</translation>
    </message>
    <message>
        <source>Wählen Sie Ihre Betreff Erweiterung</source>
        <translation>Please choose a Subject Enhancement</translation>
    </message>
    <message>
        <source>Was sollte ausgefüllt werden?</source>
        <translation>What should be filled out?</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Aus Kompatibilitätsgründen sollten Sie keine Sonderzeichen und Umlaute im Betreff Ihrer E-Mail benutzen! Diese Zeichen werden jetzt ersetzt!</source>
        <translation>Due to compatibility reasons, you should not use special characters in the subject line of your e-mail! These characters will now be replaced!</translation>
    </message>
</context>
<context>
    <name>brevora::HtmlSourceEditor</name>
    <message>
        <source>Textfarbe ändern</source>
        <translation>Change Text Color</translation>
    </message>
    <message>
        <source>Fett</source>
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
        <source>Text linksbündig</source>
        <translation>Left-justified text</translation>
    </message>
    <message>
        <source>Text rechtsbündig</source>
        <translation>Right-justified text</translation>
    </message>
    <message>
        <source>Aufzählung. Bitte markieren Sie jede Zeile einzeln, die einen Aufzählungspunkt erhalten soll!</source>
        <translation>Enumeration. Please select each line individually, which is to receive a bullet!</translation>
    </message>
    <message>
        <source>Fügen Sie eine Einrückung hinzu!</source>
        <translation>Add an indentation!</translation>
    </message>
    <message>
        <source>Hyperlink einfügen</source>
        <translation>Add Link</translation>
    </message>
    <message>
        <source>Rückgänig [Strg +Z]</source>
        <translation>Undo [Ctrl-Z]</translation>
    </message>
    <message>
        <source>Schriftgröße</source>
        <translation>Fontsize</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Markieren Sie bitte zuerst mit der Maus den Text der formatiert werden soll!</source>
        <translation>Please first select the text to be formatted with the mouse!</translation>
    </message>
</context>
<context>
    <name>brevora::InterfaceLanguage</name>
    <message>
        <source>Deutsch</source>
        <translation>English</translation>
    </message>
</context>
<context>
    <name>brevora::LinkForm</name>
    <message>
        <source>Hyperlink in Text einfügen</source>
        <translation>Insert Hyperlink into Text</translation>
    </message>
    <message>
        <source>Für einen E-Mail-Link: mailto: und die Adresse, z. B. mailto:info@korvane.example</source>
        <translation>For an e-mail link: mailto: and the address, e.g. mailto:info@korvane.example</translation>
    </message>
    <message>
        <source>Für eine Internetseite: die Adresse ohne http://, z. B. www.korvane.example</source>
        <translation>For a web page: the address without http://, e.g. www.korvane.example</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>brevora::TipWindow</name>
    <message>
        <source>Tipp</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>Diese Meldung nicht mehr anzeigen</source>
        <translation>Don't show this message again!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
</TS>
