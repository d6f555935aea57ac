<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>brevora::CheckWindow</name>
    <message>
        <source>keine Antwort in der Wartezeit</source>
        <translation>no answer in time</translation>
    </message>
    <message>
        <source>Server unbekannt</source>
        <translation>unknown server</translation>
    </message>
    <message>
        <source>Verbindung abgelehnt</source>
        <translation>connection refused</translation>
    </message>
    <message>
        <source>Newsletter prüfen</source>
        <translation>Check newsletter</translation>
    </message>
    <message>
        <source>Vor dem Versand wird der Newsletter geprüft. Doppelklicken Sie auf einen Hinweis, um die Stelle zu öffnen.</source>
        <translation>The newsletter is checked before it goes out. Double-click a finding to open its place.</translation>
    </message>
    <message>
        <source>Was beim Versand schiefgehen würde. Doppelklicken Sie auf einen Hinweis, um die Stelle zu öffnen.</source>
        <translation>What would go wrong when sending. Double-click a finding to open its place.</translation>
    </message>
    <message>
        <source>Stelle</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Finding</translation>
    </message>
    <message>
        <source>Zur Stelle</source>
        <translation>Go to place</translation>
    </message>
    <message>
        <source>Bild verkleinern …</source>
        <translation>Scale picture …</translation>
    </message>
    <message>
        <source>Erneut prüfen</source>
        <translation>Check again</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Trotzdem fortfahren</source>
        <translation>Continue anyway</translation>
    </message>
    <message>
        <source>Für diese Vorlage nicht mehr fragen</source>
        <translation>Do not ask again for this template</translation>
    </message>
    <message>
        <source>Die Einstellung kann nicht gespeichert werden: %1</source>
        <translation>The setting cannot be saved: %1</translation>
    </message>
    <message>
        <source>Links und Bildadressen: %1 von %2 geprüft</source>
        <translation>Links and picture addresses: %1 of %2 checked</translation>
    </message>
    <message>
        <source>Prüfung abgeschlossen</source>
        <translation>Check finished</translation>
    </message>
    <message numerus="yes">
        <source>Der Newsletter wird geprüft … bisher %n Hinweis(e)</source>
        <translation><numerusform>Checking the newsletter … %n finding so far</numerusform><numerusform>Checking the newsletter … %n findings so far</numerusform></translation>
    </message>
    <message>
        <source>Keine Probleme gefunden.</source>
        <translation>No problems found.</translation>
    </message>
    <message numerus="yes">
        <source>%n Hinweis(e) – bitte vor dem Versand ansehen.</source>
        <translation><numerusform>%n finding – please look at it before sending.</numerusform><numerusform>%n findings – please look at them before sending.</numerusform></translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Die Adresse %1 antwortet nicht (%2).</source>
        <translation>The address %1 does not answer (%2).</translation>
    </message>
    <message>
        <source>Die Seite %1 gibt es nicht (Fehler 404).</source>
        <translation>The page %1 does not exist (error 404).</translation>
    </message>
    <message>
        <source>Die Adresse %1 meldet den Fehler %2.</source>
        <translation>The address %1 answers with error %2.</translation>
    </message>
    <message>
        <source>Das Zertifikat von %1 ist ungültig; Leser sehen eine Sicherheitswarnung.</source>
        <translation>The certificate of %1 is not valid; readers see a security warning.</translation>
    </message>
    <message>
        <source>%1 ist unverschlüsselt (http), obwohl die Seite auch über https erreichbar ist.</source>
        <translation>%1 is not encrypted (http), although the page can be reached over https.</translation>
    </message>
    <message>
        <source>„%1“ ist keine vollständige Web-Adresse (es fehlt http:// oder https://).</source>
        <translation>"%1" is not a complete web address (http:// or https:// is missing).</translation>
    </message>
    <message>
        <source>„%1“ ist keine gültige E-Mail-Adresse.</source>
        <translation>"%1" is not a valid e-mail address.</translation>
    </message>
    <message>
        <source>Die Bilddatei %1 fehlt.</source>
        <translation>The picture file %1 is missing.</translation>
    </message>
    <message>
        <source>Die Datei %1 ist kein Bild (JPEG, PNG oder GIF).</source>
        <translation>The file %1 is not a picture (JPEG, PNG or GIF).</translation>
    </message>
    <message>
        <source>Das Bild %1 ist %2 Pixel breit, breiter als der 600 Pixel breite Newsletter.</source>
        <translation>The picture %1 is %2 pixels wide, wider than the 600-pixel newsletter.</translation>
    </message>
    <message>
        <source>Das Bild %1 ist %2 KB groß (mehr als 200 KB) und lädt langsam.</source>
        <translation>The picture %1 has %2 KB (more than 200 KB) and loads slowly.</translation>
    </message>
    <message>
        <source>Das Bild %1 lädt nicht aus dem Internet.</source>
        <translation>The picture %1 does not load from the internet.</translation>
    </message>
    <message>
        <source>Die Adresse %1 wurde nicht geprüft: Der Newsletter hat mehr als %2 Adressen.</source>
        <translation>The address %1 was not checked: the newsletter has more than %2 addresses.</translation>
    </message>
    <message>
        <source>Die Adresse %1 wurde nicht geprüft: Die Zeit für die Prüfung war um.</source>
        <translation>The address %1 was not checked: the time for the check ran out.</translation>
    </message>
    <message>
        <source>Der HTML-Text ist %1 KB groß; Gmail kürzt Mails über 102 KB.</source>
        <translation>The HTML has %1 KB; Gmail cuts off mails over 102 KB.</translation>
    </message>
    <message>
        <source>Die Mail wird etwa %1 KB groß (mehr als 5 MB).</source>
        <translation>The mail will have about %1 KB (more than 5 MB).</translation>
    </message>
    <message>
        <source>Der Betreff ist leer.</source>
        <translation>The subject is empty.</translation>
    </message>
    <message>
        <source>Der Betreff hat %1 Zeichen; mehr als 60 werden oft abgeschnitten.</source>
        <translation>The subject has %1 characters; more than 60 are often cut off.</translation>
    </message>
    <message>
        <source>Der Newsletter hat keinen Abmelde-Link.</source>
        <translation>The newsletter has no unsubscribe link.</translation>
    </message>
    <message>
        <source>Der Newsletter hat kein Impressum (in Deutschland Pflicht).</source>
        <translation>The newsletter has no imprint (required in Germany).</translation>
    </message>
    <message>
        <source>Der Newsletter nennt keine Kontakt-Adresse (in Deutschland Pflicht).</source>
        <translation>The newsletter names no contact address (required in Germany).</translation>
    </message>
    <message>
        <source>Die Meldung hat noch keine eigene Überschrift.</source>
        <translation>The block has no headline of its own yet.</translation>
    </message>
    <message>
        <source>Die Meldung hat keinen Text.</source>
        <translation>The block has no text.</translation>
    </message>
    <message>
        <source>Der Linktext „%1“ sagt nicht, wohin der Link führt.</source>
        <translation>The link text "%1" does not say where the link leads.</translation>
    </message>
    <message>
        <source>„%1“ ist kein Platzhalter; richtig ist „$ANREDE $NAME“.</source>
        <translation>"%1" is not a placeholder; the right form is "$ANREDE $NAME".</translation>
    </message>
    <message>
        <source>Das Bild %1 liegt nicht in den Ordnern des Newsletters und wird mit ihm verschickt.</source>
        <translation>The picture %1 is not in the newsletter's folders and is sent with it.</translation>
    </message>
    <message>
        <source>Der Text zeigt die Datei %1 dieses Computers; keine E-Mail nimmt sie mit.</source>
        <translation>The text shows the file %1 of this computer; no e-mail takes it along.</translation>
    </message>
    <message>
        <source>Externe Bilder sind eingeschaltet: die E-Mail zeigt die Bilder von %1 statt sie mitzunehmen.</source>
        <translation>External pictures are on: the e-mail shows the pictures from %1 instead of carrying them.</translation>
    </message>
    <message>
        <source>„%1“ füllt nur der Serienversand aus; eine Einzelmail zeigt es so, wie es dasteht.</source>
        <translation>“%1” is only filled in by a list send; a single mail shows it as written.</translation>
    </message>
    <message>
        <source>Die Farbe %1 hebt sich vom Hintergrund %2 zu wenig ab (Kontrast %3:1); gut lesbar ist Text ab 4,5:1, große Überschriften ab 3:1.</source>
        <translation>The colour %1 stands out too little from the background %2 (contrast %3:1); text reads well from 4.5:1, large headlines from 3:1.</translation>
    </message>
    <message>
        <source>Das Bild %1 hat keinen Ersatztext für Leser, die es nicht sehen: Es nimmt die Überschrift der Meldung, und die ist leer.</source>
        <translation>The picture %1 has no text alternative for readers who cannot see it: it takes the block's headline, and that is empty.</translation>
    </message>
    <message>
        <source>Das Bild %1 hat keinen Ersatztext (alt) für Leser, die es nicht sehen.</source>
        <translation>The picture %1 has no text alternative (alt) for readers who cannot see it.</translation>
    </message>
    <message>
        <source>,</source>
        <comment>decimal separator</comment>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>brevora::NewsletterPlaces</name>
    <message>
        <source>Meldung %1</source>
        <translation>Block %1</translation>
    </message>
    <message>
        <source>Newsletter</source>
        <translation>Newsletter</translation>
    </message>
    <message>
        <source>Betreff</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Kopfzeile</source>
        <translation>Header line</translation>
    </message>
    <message>
        <source>Zweite Überschrift</source>
        <translation>Second headline</translation>
    </message>
    <message>
        <source>Kopfgrafik</source>
        <translation>Header graphic</translation>
    </message>
    <message>
        <source>Trenner zwischen den Meldungen</source>
        <translation>Separator between blocks</translation>
    </message>
    <message>
        <source>Trenner über dem Impressum</source>
        <translation>Separator above the imprint</translation>
    </message>
    <message>
        <source>Impressum</source>
        <translation>Imprint</translation>
    </message>
    <message>
        <source>Impressum, Zusatz</source>
        <translation>Imprint, addition</translation>
    </message>
    <message>
        <source>Kontakt-E-Mail</source>
        <translation>Contact e-mail</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Home page</translation>
    </message>
    <message>
        <source>Abmelde-Text</source>
        <translation>Unsubscribe text</translation>
    </message>
    <message>
        <source>Abmelde-Link</source>
        <translation>Unsubscribe link</translation>
    </message>
    <message>
        <source>%1: Überschrift</source>
        <translation>%1: headline</translation>
    </message>
    <message>
        <source>%1: Bild</source>
        <translation>%1: picture</translation>
    </message>
    <message>
        <source>%1: Linktext</source>
        <translation>%1: link text</translation>
    </message>
    <message>
        <source>%1: Link-Adresse</source>
        <translation>%1: link address</translation>
    </message>
    <message>
        <source>%1: Text</source>
        <translation>%1: text</translation>
    </message>
    <message>
        <source>Textfarbe</source>
        <translation>Text colour</translation>
    </message>
    <message>
        <source>Linkfarbe</source>
        <translation>Link colour</translation>
    </message>
</context>
<context>
    <name>brevora::SpellChecker</name>
    <message>
        <source>Englisch (USA)</source>
        <translation>English (USA)</translation>
    </message>
    <message>
        <source>Deutsch (Deutschland)</source>
        <translation>German (Germany)</translation>
    </message>
</context>
<context>
    <name>brevora::SpellHighlighter</name>
    <message>
        <source>(keine Vorschläge)</source>
        <translation>(no suggestions)</translation>
    </message>
    <message>
        <source>„%1“ zum Wörterbuch hinzufügen</source>
        <translation>Add "%1" to the dictionary</translation>
    </message>
    <message>
        <source>Rechtschreibung</source>
        <translation>Spelling</translation>
    </message>
    <message>
        <source>Das Wort kann nicht in Ihr Wörterbuch geschrieben werden: %1</source>
        <translation>The word cannot be written to your dictionary: %1</translation>
    </message>
    <message>
        <source>Sprache der Rechtschreibprüfung</source>
        <translation>Spelling language</translation>
    </message>
    <message>
        <source>Wörterbuch wird geladen oder ist nicht installiert</source>
        <translation>The dictionary is loading or not installed</translation>
    </message>
</context>
</TS>
