<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="de">
<context>
    <name>brevora::CheckWindow</name>
    <message numerus="yes">
        <source>Der Newsletter wird geprüft … bisher %n Hinweis(e)</source>
        <translation><numerusform>Der Newsletter wird geprüft … bisher %n Hinweis</numerusform><numerusform>Der Newsletter wird geprüft … bisher %n Hinweise</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n Hinweis(e) – bitte vor dem Versand ansehen.</source>
        <translation><numerusform>%n Hinweis – bitte vor dem Versand ansehen.</numerusform><numerusform>%n Hinweise – bitte vor dem Versand ansehen.</numerusform></translation>
    </message>
</context>
</TS>
