#!/usr/bin/env python3
"""Writes the four sample newsletters that ship with the program (Vorlagen/) and the name
files of their preview tiles (layouts/), in the program's template format: Windows-1252
bytes, CR LF line ends, [SETTINGS] with its keys in the writer's order, then one [BLOCKnnn]
section of six lines per news block. Pictures are named "$STARTPATH$Images/..." so that the
templates work wherever the program folder lies.

Run from anywhere:  python3 scripts/artwork/make-samples.py
"""
import re
from pathlib import Path

RESOURCES = Path(__file__).resolve().parents[2] / "resources"

SETTING_KEYS = [
    "Berteff", "KopfLogo", "LogoAlign", "Titel1", "Titel2", "DateText", "SeperatorNews",
    "SeperatorAlign", "SeperatorImpressum", "ImpressumAlign", "ImpressumText", "ImpressumZusatz",
    "ImpressumMailTo", "ImpressumURL", "TextColor", "LinkColor", "BKGColor", "Font",
    "UnsubscribeLink", "UnsubscribeText", "Uebersicht", "Anchor", "Anchortext", "Anchoralign",
    "Nummern", "UebersichtText", "Bordercolor", "Bordesize",
]


def picture(name):
    return "$STARTPATH$Images/" + name if name else ""


def check_subject(subject):
    # Opening a template runs the subject check, which complains about "&", lower-case
    # umlauts and "ß"; a sample must open without that message.
    bad = [ch for ch in subject if ch in "&äöüß"]
    if bad:
        raise SystemExit(f"subject {subject!r} holds {bad}, which the subject check replaces")


def spaced_breaks(text):
    # The text version of a newsletter drops tags without adding line breaks, so a blank
    # before each "<br>" and "<li>" keeps sentences and list items apart there; in the HTML
    # the blank is invisible.
    return re.sub(r"(?<! )<(br|li)>", r" <\1>", text)


def block_text_ok(block):
    # A text that is exactly "left" or "right" would be read as a doubled side line, and
    # "[BLOCK" inside a text would be taken for a header.
    for line in block:
        if "[BLOCK" in line or "\r" in line or "\n" in line:
            raise SystemExit(f"block line {line!r} cannot be stored in a template")
    if block[5].strip() in ("left", "right"):
        raise SystemExit("block text may not be a side word")


def template_text(sample):
    s = sample["settings"]
    check_subject(s["Berteff"])
    missing = [k for k in SETTING_KEYS if k not in s]
    if missing:
        raise SystemExit(f"{sample['name']}: missing keys {missing}")
    lines = ["[SETTINGS]"]
    lines += [f"{key}={s[key]}" for key in SETTING_KEYS]
    lines.append("Border=" + ("TRUE" if sample["border"] else "FALSE"))
    lines.append("DateOn=" + ("TRUE" if sample["date_on"] else "FALSE"))
    lines.append("HeadSeperator=" + ("TRUE" if sample["head_separator"] else "False"))
    for number, (headline, pic, link_text, link_url, side, text) in enumerate(sample["blocks"], 1):
        block = [headline, picture(pic), link_text, link_url, side, spaced_breaks(text)]
        block_text_ok(block)
        lines += [" ", f"[BLOCK{number:03d}]"] + block
    return "\r\n".join(lines) + "\r\n"


def write_cp1252(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(text.encode("cp1252"))


CAFE = {
    "name": "Cafe",
    "display": "Café",
    "border": False, "date_on": True, "head_separator": False,
    "settings": {
        "Berteff": "Neues aus dem Cafe Lindenblatt",
        "KopfLogo": picture("cafe_kopf.jpg"), "LogoAlign": "center",
        "Titel1": "Hallo $ANREDE $NAME,",
        "Titel2": "die Tage werden länger, die Tische im Garten stehen wieder draußen – "
                  "und in unserer Backstube duftet es nach Rhabarber.",
        "DateText": "Frisch aus dem Lindenblatt,",
        "SeperatorNews": picture("cafe_trenner.jpg"), "SeperatorAlign": "center",
        "SeperatorImpressum": picture("cafe_fuss.jpg"), "ImpressumAlign": "center",
        "ImpressumText": "Café Lindenblatt · Inhaberin Marie Kessler · Lindenstraße 8 · 79098 Freiburg · Telefon 0761 000000",
        "ImpressumZusatz": "Geöffnet Dienstag bis Sonntag, 8 bis 18 Uhr · USt-IdNr. DE000000000",
        "ImpressumMailTo": "hallo@cafe-lindenblatt.example",
        "ImpressumURL": "www.cafe-lindenblatt.example",
        "TextColor": "#4A3426", "LinkColor": "#B5542C", "BKGColor": "#FFF8EE", "Font": "Verdana",
        "UnsubscribeLink": "https://www.cafe-lindenblatt.example/newsletter/abmelden",
        "UnsubscribeText": "Keine Post mehr vom Lindenblatt? Hier abmelden.",
        "Uebersicht": "TRUE", "Anchor": "FALSE", "Anchortext": "nach oben", "Anchoralign": "right",
        "Nummern": "TRUE", "UebersichtText": "Diesmal im Lindenblatt:",
        "Bordercolor": "#B5542C", "Bordesize": "1",
    },
    "blocks": [
        ("Kuchen der Woche: Rhabarber-Baiser", "cafe_1.jpg", "Alle Kuchen der Woche",
         "www.cafe-lindenblatt.example/kuchen", "left",
         "Ein mürber Boden, säuerlicher Rhabarber aus dem Kaiserstuhl und eine Haube aus "
         "goldbraunem Baiser: Unser <b>Rhabarber-Baiser</b> gibt es nur, solange die Saison "
         "dauert.<br><br>Ganze Kuchen für Ihre Feier nehmen wir gern bis Donnerstag vor."),
        ("Neu: Sonntagsfrühstück im Garten", "cafe_2.jpg", "Tisch reservieren",
         "www.cafe-lindenblatt.example/reservieren", "right",
         "Ab dem ersten Maisonntag decken wir von 9 bis 13 Uhr im Garten ein: Brötchen aus "
         "der eigenen Backstube, Eier von Hof Sonnenberg, hausgemachte Marmeladen und so viel "
         "Kaffee, wie Sie mögen.<br><li>für zwei Personen 32,00 €</li><li>Kinder bis 6 Jahre frei</li>"),
        ("Unser Garten ist wieder geöffnet", "cafe_3.jpg", "", "", "left",
         "Die alte Linde treibt aus, und die Stühle stehen wieder unter ihrem Dach. Bei "
         "schönem Wetter sind die Gartenplätze ab 10 Uhr für Sie da – ohne Reservierung, "
         "wer zuerst kommt, sitzt zuerst."),
        ("Lesung am Abend", "", "Karten bestellen", "mailto:hallo@cafe-lindenblatt.example", "left",
         "Am <b>Freitag, 23. Mai, um 19.30 Uhr</b> liest die Freiburger Autorin Hanne Vogt aus "
         "ihrem Roman <i>Die Kaffeehausjahre</i>. Der Eintritt kostet 8 € und enthält ein "
         "Getränk. Weil die Plätze begrenzt sind, bitten wir um eine kurze Nachricht."),
    ],
}

FAHRRAD = {
    "name": "Fahrradwerkstatt",
    "display": "Fahrradwerkstatt",
    "border": True, "date_on": True, "head_separator": True,
    "settings": {
        "Berteff": "Radwerk Kettenblatt: Fit in die Saison",
        "KopfLogo": picture("fahrradwerkstatt_kopf.jpg"), "LogoAlign": "left",
        "Titel1": "Moin $ANREDE $NAME,",
        "Titel2": "die Straßen sind trocken, die Tage länger. Zeit, Ihr Rad aus dem Winterschlaf "
                  "zu holen – wir helfen gern dabei.",
        "DateText": "Werkstattpost vom",
        "SeperatorNews": picture("fahrradwerkstatt_trenner.jpg"), "SeperatorAlign": "center",
        "SeperatorImpressum": picture("fahrradwerkstatt_fuss.jpg"), "ImpressumAlign": "left",
        "ImpressumText": "Radwerk Kettenblatt GmbH · Am Güterbahnhof 3 · 28217 Bremen · Telefon 0421 0000000",
        "ImpressumZusatz": "Geschäftsführer: Jonas Petersen · Amtsgericht Bremen HRB 00000",
        "ImpressumMailTo": "werkstatt@radwerk-kettenblatt.example",
        "ImpressumURL": "www.radwerk-kettenblatt.example",
        "TextColor": "#2E3238", "LinkColor": "#D9650F", "BKGColor": "#FFFFFF", "Font": "Arial",
        "UnsubscribeLink": "https://www.radwerk-kettenblatt.example/newsletter/abmelden",
        "UnsubscribeText": "Werkstattpost abbestellen",
        "Uebersicht": "TRUE", "Anchor": "TRUE", "Anchortext": "zum Anfang", "Anchoralign": "left",
        "Nummern": "FALSE", "UebersichtText": "Aus der Werkstatt:",
        "Bordercolor": "#2E3238", "Bordesize": "3",
    },
    "blocks": [
        ("Frühjahrs-Check für 49 Euro", "fahrradwerkstatt_1.jpg", "Termin online buchen",
         "www.radwerk-kettenblatt.example/termin", "left",
         "Bremsen einstellen, Schaltung justieren, Laufräder zentrieren, Kette reinigen und "
         "ölen, Licht prüfen: Beim <b>Frühjahrs-Check</b> geht Ihr Rad einmal komplett durch "
         "unsere Hände. Verschleißteile tauschen wir nur nach Rücksprache.<br><br>"
         "Buchen Sie bis Ende April, dann ist Ihr Rad meist am selben Tag fertig."),
        ("Kette, Ritzel, Kettenblatt: Wann tauschen?", "fahrradwerkstatt_2.jpg", "Zur Verschleiß-Übersicht",
         "www.radwerk-kettenblatt.example/ratgeber/kette", "right",
         "Eine gelängte Kette frisst Ritzel und Kettenblatt mit. Wir messen die Längung "
         "kostenlos – kommen Sie einfach vorbei, die Messung dauert keine zwei Minuten.<br>"
         "<li>unter 0,5 %: alles gut</li><li>ab 0,75 %: Kette tauschen</li>"
         "<li>ab 1 %: auch Ritzel prüfen</li>"),
        ("Feierabendtour jeden Mittwoch", "fahrradwerkstatt_3.jpg", "Strecke ansehen",
         "www.radwerk-kettenblatt.example/touren", "left",
         "Ab Mai starten wir jeden Mittwoch um 18 Uhr an der Werkstatt zu einer gemütlichen "
         "Runde von rund 35 Kilometern an der Weser entlang. Tempo: plaudern möglich. "
         "Die Teilnahme ist kostenlos, ein verkehrssicheres Rad und ein Helm genügen."),
        ("Neu im Team: Lena", "", "", "", "left",
         "Seit März verstärkt <b>Lena Brinkmann</b> unsere Werkstatt. Sie ist Zweiradmechatronikerin "
         "und kümmert sich vor allem um E-Bikes und Lastenräder. Sagen Sie beim nächsten Besuch "
         "ruhig einmal Hallo!"),
    ],
}

STEUER = {
    "name": "Steuerberatung",
    "display": "Steuerberatung",
    "border": True, "date_on": True, "head_separator": False,
    "settings": {
        "Berteff": "Mandanteninformation der Kanzlei Brandt",
        "KopfLogo": picture("steuerberatung_kopf.jpg"), "LogoAlign": "center",
        "Titel1": "Guten Tag $ANREDE $NAME,",
        "Titel2": "mit dieser Mandanteninformation halten wir Sie über Fristen, neue Regelungen "
                  "und unsere Kanzlei auf dem Laufenden.",
        "DateText": "Stand:",
        "SeperatorNews": picture("steuerberatung_trenner.jpg"), "SeperatorAlign": "center",
        "SeperatorImpressum": picture("steuerberatung_fuss.jpg"), "ImpressumAlign": "center",
        "ImpressumText": "Brandt Steuerberatung · Dr. Katrin Brandt, Steuerberaterin · Schillerplatz 14 · 70173 Stuttgart",
        "ImpressumZusatz": "Zuständige Kammer: Steuerberaterkammer Stuttgart · Berufsbezeichnung verliehen in Deutschland",
        "ImpressumMailTo": "kanzlei@brandt-steuer.example",
        "ImpressumURL": "www.brandt-steuer.example",
        "TextColor": "#1B2A44", "LinkColor": "#8A6A1F", "BKGColor": "#FFFFFF",
        "Font": "Times New Roman",
        "UnsubscribeLink": "mailto:kanzlei@brandt-steuer.example?subject=Abmeldung%20Mandanteninformation",
        "UnsubscribeText": "Mandanteninformation abbestellen",
        "Uebersicht": "TRUE", "Anchor": "TRUE", "Anchortext": "nach oben", "Anchoralign": "right",
        "Nummern": "TRUE", "UebersichtText": "Themen dieser Ausgabe:",
        "Bordercolor": "#16284A", "Bordesize": "1",
    },
    "blocks": [
        ("Fristen im zweiten Quartal", "steuerberatung_1.jpg", "Alle Termine im Überblick",
         "www.brandt-steuer.example/fristen", "right",
         "Bitte denken Sie an die folgenden Termine. Unterlagen, die uns eine Woche vorher "
         "vorliegen, bearbeiten wir ohne Eile.<br><li>10. des Monats: Umsatzsteuer-Voranmeldung "
         "und Lohnsteuer-Anmeldung</li><li>Mitte Juni: Vorauszahlungen zur Einkommen- und "
         "Körperschaftsteuer</li>"),
        ("Belege digital einreichen", "steuerberatung_2.jpg", "So funktioniert das Belegportal",
         "www.brandt-steuer.example/belegportal", "left",
         "Schluss mit dem Pendelordner: Über unser Belegportal laden Sie Rechnungen und "
         "Kontoauszüge bequem hoch, auch mit dem Smartphone. Die Originale bleiben bei Ihnen, "
         "wir sehen die Belege noch am selben Tag.<br><br>Gern richten wir Ihnen den Zugang in "
         "einem kurzen Termin ein."),
        ("Rückblick: Die Kanzlei in Zahlen", "steuerberatung_3.jpg", "", "", "right",
         "Im vergangenen Jahr haben wir über 400 Erklärungen fristgerecht eingereicht und "
         "zwei neue Kolleginnen ausgebildet. Wir danken Ihnen für Ihr Vertrauen und die "
         "gute Zusammenarbeit."),
        ("Hinweis", "", "", "", "left",
         "<i>Diese Mandanteninformation ersetzt keine Beratung im Einzelfall. Bitte sprechen "
         "Sie uns an, bevor Sie auf Grundlage dieser Hinweise Entscheidungen treffen.</i>"),
    ],
}

YOGA = {
    "name": "Yogastudio",
    "display": "Yogastudio",
    "border": False, "date_on": False, "head_separator": True,
    "settings": {
        "Berteff": "Atemraum: Neue Kurse im Sommer",
        "KopfLogo": picture("yogastudio_kopf.jpg"), "LogoAlign": "center",
        "Titel1": "Liebe $ANREDE $NAME,",
        "Titel2": "der Sommer lädt ein, die Matte auch einmal draußen auszurollen. "
                  "Hier sind unsere Neuigkeiten für die warmen Monate.",
        "DateText": "",
        "SeperatorNews": picture("yogastudio_trenner.jpg"), "SeperatorAlign": "center",
        "SeperatorImpressum": picture("yogastudio_fuss.jpg"), "ImpressumAlign": "center",
        "ImpressumText": "Yogastudio Atemraum · Sophie Reinhardt · Gartenweg 21 · 04109 Leipzig",
        "ImpressumZusatz": "Telefon 0341 0000000 · Steuernummer 000/000/00000",
        "ImpressumMailTo": "namaste@atemraum.example",
        "ImpressumURL": "www.atemraum.example",
        "TextColor": "#3F5245", "LinkColor": "#7A5BA6", "BKGColor": "#F4F7F2", "Font": "Courier",
        "UnsubscribeLink": "https://www.atemraum.example/newsletter/abmelden",
        "UnsubscribeText": "Newsletter abbestellen",
        "Uebersicht": "FALSE", "Anchor": "FALSE", "Anchortext": "nach oben", "Anchoralign": "center",
        "Nummern": "FALSE", "UebersichtText": "In dieser Ausgabe:",
        "Bordercolor": "#8AA68C", "Bordesize": "1",
    },
    "blocks": [
        ("Yoga im Park", "yogastudio_1.jpg", "Zur Anmeldung",
         "www.atemraum.example/park", "right",
         "Von Juni bis August üben wir jeden Samstag um 9 Uhr im Clara-Zetkin-Park, auf der "
         "Wiese am Musikpavillon. Bringen Sie eine Matte und eine Decke mit; bei Regen "
         "treffen wir uns im Studio.<br><br>Die Stunde ist für alle Stufen geeignet."),
        ("Neuer Kurs: Sanftes Yoga für den Rücken", "", "Kursplan ansehen",
         "www.atemraum.example/kursplan", "left",
         "Acht Abende lang kümmern wir uns um Rücken, Schultern und Nacken: ruhige "
         "Bewegungen, bewusstes Atmen, viel Zeit zum Nachspüren.<br><li>dienstags, 18.30 bis 20 Uhr</li>"
         "<li>Beginn: 1. Juli</li><li>höchstens zehn Teilnehmende</li>"),
        ("Achtsamkeit zum Mitnehmen", "yogastudio_2.jpg", "", "", "right",
         "Unser Tipp für den Alltag: Nehmen Sie sich vor dem ersten Blick aufs Telefon drei "
         "tiefe Atemzüge Zeit. Einatmen durch die Nase, kurz halten, langsam ausatmen. "
         "Mehr braucht es oft nicht, um ruhig in den Tag zu starten."),
        ("Teestunde nach dem Üben", "yogastudio_3.jpg", "Schreiben Sie uns",
         "mailto:namaste@atemraum.example", "right",
         "Nach den Abendkursen am Freitag bleibt der Teekessel warm. Bleiben Sie auf eine Tasse "
         "Kräutertee und ein Gespräch – neue Gesichter sind herzlich willkommen."),
    ],
}

SAMPLES = [CAFE, FAHRRAD, STEUER, YOGA]


def main():
    for sample in SAMPLES:
        name = sample["name"]
        if not name.replace("_", "").isalnum() or not name.isascii():
            raise SystemExit(f"sample name {name!r}: letters, digits and underscores only")
        write_cp1252(RESOURCES / "Vorlagen" / f"Brevora_Vorlage-{name}.brv", template_text(sample))
        write_cp1252(RESOURCES / "layouts" / f"{name}.ini", f"[NAME]\r\nName={sample['display']}\r\n")
        print(f"wrote sample {name}")


if __name__ == "__main__":
    main()
