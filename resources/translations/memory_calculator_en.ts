<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>DatabaseConfig</name>
    <message>
        <source>Неверная конфигурация базы данных: проверьте глубину и степень сжатия</source>
        <translation>Invalid database configuration: check storage depth and compression ratio</translation>
    </message>
</context>
<context>
    <name>SourceConfig</name>
    <message>
        <source>Отрицательные или нулевые значения недопустимы</source>
        <translation>Negative or zero values are not allowed</translation>
    </message>
</context>
</TS>
