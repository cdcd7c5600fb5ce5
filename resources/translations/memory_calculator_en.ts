<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>BarChart</name>
    <message>
        <source>Нет данных</source>
        <translation>No data</translation>
    </message>
</context>
<context>
    <name>CalculationTab3X</name>
    <message>
        <source>Оценка объема базы данных версии 3x</source>
        <translation>Database volume estimation for 3X version</translation>
    </message>
    <message>
        <source>Глубина хранения (StorageDepth), суток:</source>
        <translation>Storage depth (StorageDepth), days:</translation>
    </message>
    <message>
        <source>Глубина активного хранения (ActiveStorageDepth), суток:</source>
        <translation>Active storage depth (ActiveStorageDepth), days:</translation>
    </message>
    <message>
        <source>Коэффициент сжатия (CompressRatio):</source>
        <translation>Compression ratio (CompressRatio):</translation>
    </message>
    <message>
        <source>Время хранения (T), cек:</source>
        <translation>Storage time (T), sec:</translation>
    </message>
    <message>
        <source>Временной интервал (Duration), cек:</source>
        <translation>Time interval (Duration), sec:</translation>
    </message>
    <message>
        <source>Объём данных без сжатия за время хранения (T) слишком велик: уменьшите время хранения или число сигналов.</source>
        <translation>The uncompressed data volume over the storage time (T) is too large: reduce the storage time or the number of signals.</translation>
    </message>
</context>
<context>
    <name>CalculationTab4X</name>
    <message>
        <source>Оценка объема базы данных версии 4x</source>
        <translation>Database volume estimation for 4X version</translation>
    </message>
    <message>
        <source>Размер блока данных (chunk_size), МБ:</source>
        <translation>Data block size (chunk_size), MB:</translation>
    </message>
    <message>
        <source>Глубина хранения (StorageDepth), суток:</source>
        <translation>Storage depth (StorageDepth), days:</translation>
    </message>
    <message>
        <source>Примерный интервал между записями:</source>
        <translation>Approximate interval between records:</translation>
    </message>
    <message>
        <source>Максимальный размер кэша (max_size), МБ:</source>
        <translation>Maximum cache size (max_size), MB:</translation>
    </message>
    <message>
        <source>&lt; ~250 мс</source>
        <translation>&lt; ~250mc</translation>
    </message>
    <message>
        <source>&lt; ~1 мин</source>
        <translation>&lt; ~1 min</translation>
    </message>
    <message>
        <source>&lt; ~4.5 ч</source>
        <translation>&lt; ~4.5 h</translation>
    </message>
    <message>
        <source>&gt; ~4.5 ч</source>
        <translation>&gt; ~4.5 h</translation>
    </message>
</context>
<context>
    <name>CalculationTabBase</name>
    <message>
        <source>Источник %1</source>
        <translation>Source %1</translation>
    </message>
    <message>
        <source>Источник %1 из %2</source>
        <translation>Source %1 of %2</translation>
    </message>
    <message>
        <source>Множитель резервирования (RedundancyScaleFactor):</source>
        <translation>Redundancy scale factor (RedundancyScaleFactor):</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Количество</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Частота (зап/сек)</source>
        <translation>Frequency (records/sec)</translation>
    </message>
    <message>
        <source>Средняя длина строки,
символов (UTF-8):</source>
        <translation>Average string length,
characters (UTF-8):</translation>
    </message>
    <message>
        <source>Включить историю алармов:</source>
        <translation>Enable alarm history:</translation>
    </message>
    <message>
        <source>Средняя частота алармов, записей/сек:</source>
        <translation>Average alarm frequency, records/sec:</translation>
    </message>
    <message>
        <source>Средний размер аларма, байт:</source>
        <translation>Average alarm size, bytes:</translation>
    </message>
    <message>
        <source>Подтверждение удаления</source>
        <translation>Confirmation of deletion</translation>
    </message>
    <message>
        <source>Вы уверены, что хотите удалить все источники, кроме первого?</source>
        <translation>Are you sure you want to delete all sources except the first one?</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Результат расчёта не является конечным числом: проверьте введённые значения и настройки.</source>
        <translation>The calculation result is not a finite number: check the entered values and the settings.</translation>
    </message>
    <message>
        <source>Ошибка валидации</source>
        <translation>Erorr validate</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Произошла непредвиденная ошибка: </source>
        <translation>An unexpected error occurred: </translation>
    </message>
    <message>
        <source>Произошла неизвестная ошибка.</source>
        <translation>An unknown error has occurred.</translation>
    </message>
    <message>
        <source>Источник %1, поле «%2»</source>
        <translation>Source %1, field “%2”</translation>
    </message>
    <message>
        <source>Поле «%1»</source>
        <translation>Field “%1”</translation>
    </message>
    <message>
        <source>Настройка источников данных:</source>
        <translation>Configure data sources:</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Количество сигналов и частота записи по типам данных</source>
        <translation>Number of signals and write frequency by data types</translation>
    </message>
    <message>
        <source>История событий</source>
        <translation>Event History</translation>
    </message>
    <message>
        <source>Название источника:</source>
        <translation>Source name:</translation>
    </message>
    <message>
        <source>без названия</source>
        <translation>unnamed</translation>
    </message>
    <message>
        <source>копирование источников</source>
        <translation>copying of sources</translation>
    </message>
    <message>
        <source>частота</source>
        <translation>frequency</translation>
    </message>
    <message>
        <source>длина строки</source>
        <translation>string length</translation>
    </message>
    <message>
        <source>история алармов</source>
        <translation>alarm history</translation>
    </message>
    <message>
        <source>изменение «%1» источника %2</source>
        <translation>change of “%1” of source %2</translation>
    </message>
    <message>
        <source>изменение «%1»</source>
        <translation>change of “%1”</translation>
    </message>
    <message>
        <source>добавление источника %1</source>
        <translation>adding source %1</translation>
    </message>
    <message>
        <source> (копия)</source>
        <translation> (copy)</translation>
    </message>
    <message>
        <source>дублирование источника %1</source>
        <translation>duplication of source %1</translation>
    </message>
    <message>
        <source>удаление источника %1</source>
        <translation>removal of source %1</translation>
    </message>
    <message>
        <source>Источник %1 удалён. Ctrl+Z вернёт его.</source>
        <translation>Source %1 removed. Ctrl+Z brings it back.</translation>
    </message>
    <message>
        <source>удаление всех источников, кроме первого</source>
        <translation>removal of all sources but the first</translation>
    </message>
    <message>
        <source>переименование источника %1</source>
        <translation>renaming of source %1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Значение «%1» не принято. %2</source>
        <translation>The value “%1” is not accepted. %2</translation>
    </message>
    <message>
        <source>Источник %1, %2</source>
        <translation>Source %1, %2</translation>
    </message>
    <message>
        <source>Источник %1, %2, %3</source>
        <translation>Source %1, %2, %3</translation>
    </message>
    <message>
        <source>название</source>
        <translation>name</translation>
    </message>
    <message>
        <source>количество</source>
        <translation>count</translation>
    </message>
    <message>
        <source>частота, записей в секунду</source>
        <translation>frequency, records per second</translation>
    </message>
    <message>
        <source>средняя длина строки, символов</source>
        <translation>average string length, characters</translation>
    </message>
    <message>
        <source>Показан источник %1 из %2</source>
        <translation>Showing source %1 of %2</translation>
    </message>
</context>
<context>
    <name>ChartWidget</name>
    <message>
        <source>Не удалось построить изображение PNG</source>
        <translation>Could not draw the PNG image</translation>
    </message>
    <message>
        <source>Не удалось построить изображение SVG</source>
        <translation>Could not draw the SVG image</translation>
    </message>
</context>
<context>
    <name>CliOutput</name>
    <message>
        <source>МБ</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Итого</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Диск</source>
        <translation>Disk</translation>
    </message>
    <message>
        <source>ОЗУ</source>
        <translation>RAM</translation>
    </message>
    <message>
        <source>Проект: %1</source>
        <translation>Project: %1</translation>
    </message>
    <message>
        <source>Формат %1</source>
        <translation>Format %1</translation>
    </message>
    <message>
        <source>Источник %1</source>
        <translation>Source %1</translation>
    </message>
    <message>
        <source>Итого по источнику</source>
        <translation>Source total</translation>
    </message>
    <message>
        <source>Итого %1</source>
        <translation>Total %1</translation>
    </message>
    <message>
        <source>Проект: %1 (%2)</source>
        <translation>Project: %1 (%2)</translation>
    </message>
    <message>
        <source>из проекта</source>
        <translation>from the project</translation>
    </message>
    <message>
        <source>сохранённые настройки программы</source>
        <translation>the program&apos;s stored settings</translation>
    </message>
    <message>
        <source>встроенные значения программы</source>
        <translation>the program&apos;s built-in values</translation>
    </message>
    <message>
        <source>из файла %1</source>
        <translation>from the file %1</translation>
    </message>
    <message>
        <source>из проекта, недостающие — %1</source>
        <translation>from the project, the missing ones: %1</translation>
    </message>
    <message>
        <source>проект</source>
        <translation>project</translation>
    </message>
    <message>
        <source>формат</source>
        <translation>format</translation>
    </message>
    <message>
        <source>источник</source>
        <translation>source</translation>
    </message>
    <message>
        <source>код</source>
        <translation>id</translation>
    </message>
    <message>
        <source>название</source>
        <translation>name</translation>
    </message>
    <message>
        <source>значение</source>
        <translation>value</translation>
    </message>
    <message>
        <source>разница</source>
        <translation>difference</translation>
    </message>
    <message>
        <source>разница %</source>
        <translation>difference %</translation>
    </message>
    <message>
        <source>стандартный ввод</source>
        <translation>standard input</translation>
    </message>
    <message>
        <source>%1: проект в порядке; форматов в нём нет</source>
        <translation>%1: the project is fine; it holds no format</translation>
    </message>
    <message>
        <source>%1: проект в порядке (%2)</source>
        <translation>%1: the project is fine (%2)</translation>
    </message>
    <message>
        <source>Настройки (%1): %2</source>
        <translation>Settings (%1): %2</translation>
    </message>
    <message>
        <source>A: %1</source>
        <translation>A: %1</translation>
    </message>
    <message>
        <source>B: %1</source>
        <translation>B: %1</translation>
    </message>
    <message>
        <source>B − A</source>
        <translation>B − A</translation>
    </message>
    <message>
        <source>B − A, %</source>
        <translation>B − A, %</translation>
    </message>
    <message>
        <source>Общих форматов у проектов нет: сравнивать нечего.</source>
        <translation>The projects have no format in common: there is nothing to compare.</translation>
    </message>
    <message>
        <source>имя источника</source>
        <translation>sourceName</translation>
    </message>
</context>
<context>
    <name>CliRunner</name>
    <message>
        <source>Результат не записан в стандартный вывод: %1</source>
        <translation>The result was not written to standard output: %1</translation>
    </message>
    <message>
        <source>Формат %1, источник %2</source>
        <translation>Format %1, source %2</translation>
    </message>
    <message>
        <source>Формат %1, параметры базы данных</source>
        <translation>Format %1, database parameters</translation>
    </message>
    <message>
        <source>Отчёт не записан: каталога «%1» нет.</source>
        <translation>The report was not written: the folder &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Отчёт не записан: «%1» — это каталог.</source>
        <translation>The report was not written: &quot;%1&quot; is a folder.</translation>
    </message>
    <message>
        <source>Отчёт не записан: путь «%1» не подходит (нужно имя на .pdf без символов &lt; &gt; | ? * &quot; \).</source>
        <translation>The report was not written: the path &quot;%1&quot; does not fit (a name ending in .pdf, without the characters &lt; &gt; | ? * &quot; \, is needed).</translation>
    </message>
    <message>
        <source>Отчёт не записан: %1</source>
        <translation>The report was not written: %1</translation>
    </message>
    <message>
        <source>стандартный ввод</source>
        <translation>standard input</translation>
    </message>
    <message>
        <source>Справка: LumetraCalculator --help</source>
        <translation>Help: LumetraCalculator --help</translation>
    </message>
    <message>
        <source>Проект не записан (%1): %2</source>
        <translation>The project was not saved (%1): %2</translation>
    </message>
    <message>
        <source>Отчёт не записан: в проекте (%1) нет ни одного формата.</source>
        <translation>The report was not written: the project (%1) holds no format.</translation>
    </message>
    <message>
        <source>В проекте (%1) нет формата %2.</source>
        <translation>The project (%1) has no %2 format.</translation>
    </message>
    <message>
        <source>Отчёт пишется для одного формата, а проект (%1) содержит форматы %2 и %3: укажите --format.</source>
        <translation>A report is written for one format, and the project (%1) holds the formats %2 and %3: give --format.</translation>
    </message>
    <message>
        <source>В проекте (%1) нет ни одного формата: рассчитывать нечего.</source>
        <translation>The project (%1) holds no format: there is nothing to calculate.</translation>
    </message>
    <message>
        <source>Ёмкость не проверить (%1): в проекте не заданы ни plan.diskCapacityGB, ни plan.ramCapacityGB; укажите --disk-capacity или --ram-capacity.</source>
        <translation>The capacity cannot be checked (%1): the project sets neither plan.diskCapacityGB nor plan.ramCapacityGB; give --disk-capacity or --ram-capacity.</translation>
    </message>
    <message>
        <source>Проект не открыт (%1): ключи, которых нет в формате файла (--strict): %2</source>
        <translation>The project was not opened (%1): keys the file format does not know (--strict): %2</translation>
    </message>
    <message>
        <source>Ключи, которых нет в формате файла, пропущены (%1): %2</source>
        <translation>Keys the file format does not know were skipped (%1): %2</translation>
    </message>
    <message>
        <source>Значения округлены до точности полей (%1): %2</source>
        <translation>Values rounded to the precision of their fields (%1): %2</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Показать эту справку и выйти.</source>
        <translation>Show this help and exit.</translation>
    </message>
    <message>
        <source>Показать версию программы и выйти.</source>
        <translation>Show the program&apos;s version and exit.</translation>
    </message>
    <message>
        <source>ФАЙЛ</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Рассчитать только этот формат: 4X или 3X.</source>
        <translation>Calculate only this format: 4X or 3X.</translation>
    </message>
    <message>
        <source>ФОРМАТ</source>
        <translation>FORMAT</translation>
    </message>
    <message>
        <source>Вид результата: text (по умолчанию), json или csv.</source>
        <translation>Kind of output: text (default), json or csv.</translation>
    </message>
    <message>
        <source>ВИД</source>
        <translation>KIND</translation>
    </message>
    <message>
        <source>В текстовом виде показать каждый шаг расчёта с формулой.</source>
        <translation>In text output, show every calculation step with its formula.</translation>
    </message>
    <message>
        <source>Записать PDF-отчёт одного формата в этот файл (с --calculate).</source>
        <translation>Write the PDF report of one format to this file (with --calculate).</translation>
    </message>
    <message>
        <source>ОТЧЁТ.pdf</source>
        <translation>REPORT.pdf</translation>
    </message>
    <message>
        <source>ЯЗЫК</source>
        <translation>LANGUAGE</translation>
    </message>
    <message>
        <source>Выводить журнал Qt в стандартный поток ошибок.</source>
        <translation>Write Qt&apos;s log to standard error.</translation>
    </message>
    <message>
        <source>Неизвестный язык «%1»: ожидается ru или en.</source>
        <translation>Unknown language &quot;%1&quot;: expected ru or en.</translation>
    </message>
    <message>
        <source>В окне открывается только один проект.</source>
        <translation>The window opens only one project.</translation>
    </message>
    <message>
        <source>Неизвестный формат «%1»: ожидается 4X или 3X.</source>
        <translation>Unknown format &quot;%1&quot;: expected 4X or 3X.</translation>
    </message>
    <message>
        <source>Неизвестный вид результата «%1»: ожидается text, json или csv.</source>
        <translation>Unknown kind of output &quot;%1&quot;: expected text, json or csv.</translation>
    </message>
    <message>
        <source>После --report нужен путь к PDF-файлу.</source>
        <translation>--report needs the path of a PDF file.</translation>
    </message>
    <message>
        <source>Использование:</source>
        <translation>Usage:</translation>
    </message>
    <message>
        <source>параметры</source>
        <translation>options</translation>
    </message>
    <message>
        <source>Расчёт дискового пространства и оперативной памяти архивной базы данных Lumetra.</source>
        <translation>Calculates the disk space and RAM of the Lumetra archive database.</translation>
    </message>
    <message>
        <source>Без параметров открывается окно программы; с файлом проекта — окно с этим проектом.</source>
        <translation>Without options the program&apos;s window opens; with a project file, the window with that project.</translation>
    </message>
    <message>
        <source>Параметры:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>СПИСОК</source>
        <translation>LIST</translation>
    </message>
    <message>
        <source>С --import-signals: взять остальное (базу данных, настройки, другой формат) из этого проекта.</source>
        <translation>With --import-signals: take everything else (database, settings, the other format) from this project.</translation>
    </message>
    <message>
        <source>ПРОЕКТ</source>
        <translation>PROJECT</translation>
    </message>
    <message>
        <source>С --import-signals: лист книги XLSX (по умолчанию первый).</source>
        <translation>With --import-signals: the sheet of an XLSX workbook (the first by default).</translation>
    </message>
    <message>
        <source>ЛИСТ</source>
        <translation>SHEET</translation>
    </message>
    <message>
        <source>С --import-signals: столбец поля, например type=&quot;Тип данных&quot;; поля signal, source, type, rate, period, length; можно повторять.</source>
        <translation>With --import-signals: the column of a field, e.g. type=&quot;Data type&quot;; fields signal, source, type, rate, period, length; repeatable.</translation>
    </message>
    <message>
        <source>ПОЛЕ=ЗАГОЛОВОК</source>
        <translation>FIELD=HEADER</translation>
    </message>
    <message>
        <source>С --import-signals: частота строк без частоты и периода, записей/сек, или период с единицей (&quot;10 s&quot;).</source>
        <translation>With --import-signals: the rate of rows with neither rate nor period, records/sec, or a period with its unit (&quot;10 s&quot;).</translation>
    </message>
    <message>
        <source>ЧАСТОТА|ПЕРИОД</source>
        <translation>RATE|PERIOD</translation>
    </message>
    <message>
        <source>После --import-signals нужен файл списка сигналов.</source>
        <translation>--import-signals needs a signal list file.</translation>
    </message>
    <message>
        <source>С --import-signals нужен --save-project ФАЙЛ.lumetra: куда записать проект.</source>
        <translation>--import-signals needs --save-project FILE.lumetra: where to write the project.</translation>
    </message>
    <message>
        <source>После --into нужен файл проекта.</source>
        <translation>--into needs a project file.</translation>
    </message>
    <message>
        <source>Неверный --map «%1»: ожидается ПОЛЕ=ЗАГОЛОВОК, поле одно из signal, source, type, rate, period, length.</source>
        <translation>Invalid --map &quot;%1&quot;: expected FIELD=HEADER, the field one of signal, source, type, rate, period, length.</translation>
    </message>
    <message>
        <source>Неверный --default-rate «%1»: ожидается частота в записях/сек (&quot;2&quot;, &quot;0.5&quot;) или период с единицей (&quot;500 ms&quot;, &quot;1 h&quot;).</source>
        <translation>Invalid --default-rate &quot;%1&quot;: expected a rate in records/sec (&quot;2&quot;, &quot;0.5&quot;) or a period with its unit (&quot;500 ms&quot;, &quot;1 h&quot;).</translation>
    </message>
    <message>
        <source>параметры импорта</source>
        <translation>import options</translation>
    </message>
    <message>
        <source>Импорт списка сигналов:</source>
        <translation>Importing a signal list:</translation>
    </message>
    <message>
        <source>Импорт: 0 — проект записан; 1 — список отклонён, ничего не записано; 2 — ошибка в параметрах или файл не прочитан; 3 — проект не записан.</source>
        <translation>Import: 0 — the project is written; 1 — the list is refused, nothing written; 2 — usage error or a file not read; 3 — the project not written.</translation>
    </message>
    <message>
        <source>Не рассчитывать проект с ключами, которых нет в формате файла.</source>
        <translation>Do not calculate a project holding keys the file format does not know.</translation>
    </message>
    <message>
        <source>Рассчитать проекты без окна; «-» читает проект со стандартного ввода.</source>
        <translation>Calculate projects without a window; &quot;-&quot; reads a project from standard input.</translation>
    </message>
    <message>
        <source>Прочитать и проверить проекты, не печатая чисел.</source>
        <translation>Read and check projects without printing figures.</translation>
    </message>
    <message>
        <source>Сравнить два проекта: диск, ОЗУ и итог каждого формата и источника и их разницу.</source>
        <translation>Compare two projects: disk, RAM and total of every format and source, and their difference.</translation>
    </message>
    <message>
        <source>ФАЙЛ_А ФАЙЛ_Б</source>
        <translation>FILE_A FILE_B</translation>
    </message>
    <message>
        <source>Настройки для проекта без своих: stored — сохранённые в окне (по умолчанию), defaults — встроенные, file:ПУТЬ — из файла INI.</source>
        <translation>Settings for a project without its own: stored, those the window stored (default); defaults, the built-in ones; file:PATH, from an INI file.</translation>
    </message>
    <message>
        <source>НАСТРОЙКИ</source>
        <translation>SETTINGS</translation>
    </message>
    <message>
        <source>Изменить значение проекта перед расчётом, например formats.4X.database.storageDepth=365; можно повторять.</source>
        <translation>Change a value of the project before the run, for example formats.4X.database.storageDepth=365; may be repeated.</translation>
    </message>
    <message>
        <source>КЛЮЧ=ЗНАЧЕНИЕ</source>
        <translation>KEY=VALUE</translation>
    </message>
    <message>
        <source>Записать проект с изменениями --set в этот файл.</source>
        <translation>Write the project with the changes of --set to this file.</translation>
    </message>
    <message>
        <source>ПРОЕКТ.lumetra</source>
        <translation>PROJECT.lumetra</translation>
    </message>
    <message>
        <source>Проверить, помещаются ли диск и ОЗУ в ёмкости плана; код 4, если нет.</source>
        <translation>Check whether disk and RAM fit the plan&apos;s capacities; status 4 if not.</translation>
    </message>
    <message>
        <source>Ёмкость диска для --check-capacity, ГБ (10^9 байт).</source>
        <translation>The disk&apos;s capacity for --check-capacity, GB (10^9 bytes).</translation>
    </message>
    <message>
        <source>ГБ</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>Ёмкость ОЗУ для --check-capacity, ГБ (10^9 байт).</source>
        <translation>The RAM&apos;s capacity for --check-capacity, GB (10^9 bytes).</translation>
    </message>
    <message>
        <source>Доля диска, которая должна оставаться свободной, % (для --check-capacity).</source>
        <translation>The share of the disk to keep free, % (for --check-capacity).</translation>
    </message>
    <message>
        <source>ПРОЦЕНТ</source>
        <translation>PERCENT</translation>
    </message>
    <message>
        <source>Язык результата, отчёта и сообщений: ru или en; без него — язык, выбранный в окне, иначе ru.</source>
        <translation>The language of the output, the report and the messages: ru or en; without it, the language chosen in the window, else ru.</translation>
    </message>
    <message>
        <source>--version не сочетается с %1.</source>
        <translation>--version does not go with %1.</translation>
    </message>
    <message>
        <source>%1 и %2 не сочетаются.</source>
        <translation>%1 and %2 do not go together.</translation>
    </message>
    <message>
        <source>%1 не сочетается с %2.</source>
        <translation>%1 does not go with %2.</translation>
    </message>
    <message>
        <source>Параметр %1 действует только вместе с %2.</source>
        <translation>The option %1 works only together with %2.</translation>
    </message>
    <message>
        <source>После %1 нужен файл проекта или «-».</source>
        <translation>%1 needs a project file or &quot;-&quot;.</translation>
    </message>
    <message>
        <source>--compare сравнивает два проекта: укажите два файла.</source>
        <translation>--compare compares two projects: give two files.</translation>
    </message>
    <message>
        <source>Стандартный ввод читается только один раз, а назван %1 раза: %2.</source>
        <translation>Standard input is read only once, and it is named %1 times: %2.</translation>
    </message>
    <message>
        <source>--steps показывает шаги в текстовом виде; в CSV шагов нет.</source>
        <translation>--steps shows the steps in the text output; CSV has no steps.</translation>
    </message>
    <message>
        <source>--check печатает результат проверки в виде text или json.</source>
        <translation>--check prints its result as text or json.</translation>
    </message>
    <message>
        <source>Неизвестные настройки «%1»: ожидается stored, defaults или file:ПУТЬ.</source>
        <translation>Unknown settings &quot;%1&quot;: expected stored, defaults or file:PATH.</translation>
    </message>
    <message>
        <source>--set %1: ожидается КЛЮЧ=ЗНАЧЕНИЕ, например formats.4X.database.storageDepth=365.</source>
        <translation>--set %1: expected KEY=VALUE, for example formats.4X.database.storageDepth=365.</translation>
    </message>
    <message>
        <source>После --save-project нужен путь к файлу проекта.</source>
        <translation>--save-project needs the path of a project file.</translation>
    </message>
    <message>
        <source>%1 действует только для одного проекта, а указано %2.</source>
        <translation>%1 works for one project only, and %2 are given.</translation>
    </message>
    <message>
        <source>Параметр %1 действует только вместе с --check-capacity.</source>
        <translation>The option %1 works only together with --check-capacity.</translation>
    </message>
    <message>
        <source>%1 «%2»: ожидается число.</source>
        <translation>%1 &quot;%2&quot;: a number is expected.</translation>
    </message>
    <message>
        <source>Коды завершения:</source>
        <translation>Exit status:</translation>
    </message>
    <message>
        <source>готово</source>
        <translation>done</translation>
    </message>
    <message>
        <source>расчёт отклонил входные данные</source>
        <translation>the calculation rejected the inputs</translation>
    </message>
    <message>
        <source>ошибка в параметрах, или файл проекта не прочитан или отклонён</source>
        <translation>a usage error, or a project file not read or refused</translation>
    </message>
    <message>
        <source>отчёт, проект или результат не записан</source>
        <translation>the report, the project or the result not written</translation>
    </message>
    <message>
        <source>диск или ОЗУ не помещаются в ёмкость (--check-capacity)</source>
        <translation>disk or RAM do not fit the capacity (--check-capacity)</translation>
    </message>
    <message>
        <source>С несколькими проектами — самый серьёзный из их кодов, в порядке 2, 3, 1, 4.</source>
        <translation>With several projects, the most serious of their statuses, in the order 2, 3, 1, 4.</translation>
    </message>
    <message>
        <source>Создать источники проекта из списка сигналов (CSV или XLSX) без окна и записать проект в --save-project.</source>
        <translation>Make a project&apos;s sources from a signal list (CSV or XLSX) without a window and write the project to --save-project.</translation>
    </message>
    <message>
        <source>Лишний аргумент: %1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
</context>
<context>
    <name>CsvRowSource</name>
    <message>
        <source>Кавычка, открытая в строке %1, не закрыта до конца файла.</source>
        <translation>The quote opened on line %1 is not closed before the end of the file.</translation>
    </message>
    <message>
        <source>Строка %1 шире %2 столбцов: это не список сигналов или выбран не тот разделитель.</source>
        <translation>Line %1 is wider than %2 columns: this is no signal list, or the wrong delimiter is chosen.</translation>
    </message>
    <message>
        <source>Кавычка, открытая в строке %1, не закрыта: поле длиннее %2 символов.</source>
        <translation>The quote opened on line %1 is not closed: the field is longer than %2 characters.</translation>
    </message>
    <message>
        <source>Поле в строке %1 длиннее %2 символов: это не список сигналов.</source>
        <translation>A field on line %1 is longer than %2 characters: this is no signal list.</translation>
    </message>
</context>
<context>
    <name>DataTypeMapping</name>
    <message>
        <source>тип данных не указан</source>
        <translation>no data type given</translation>
    </message>
    <message>
        <source>неизвестный тип данных «%1»</source>
        <translation>unknown data type “%1”</translation>
    </message>
    <message>
        <source>тип «%1» неоднозначен (8 бит или 8 байт): выберите для него строку</source>
        <translation>the type “%1” is ambiguous (8 bits or 8 bytes): choose its row</translation>
    </message>
    <message>
        <source>тип «%1» исключён из импорта</source>
        <translation>the type “%1” is left out of the import</translation>
    </message>
</context>
<context>
    <name>DatabaseConfig</name>
    <message>
        <source>Неверная конфигурация базы данных: проверьте глубину и степень сжатия</source>
        <translation>Invalid database configuration: check storage depth and compression ratio</translation>
    </message>
</context>
<context>
    <name>DisplayCheck</name>
    <message>
        <source>LumetraCalculator: не удаётся открыть окно: %1. Запустите программу в графическом сеансе рабочего стола или с виртуальным дисплеем: %2</source>
        <translation>LumetraCalculator: cannot open the window: %1. Start the program in a graphical desktop session or with a virtual display: %2</translation>
    </message>
    <message>
        <source>не задан дисплей X11 (DISPLAY)</source>
        <translation>no X11 display is set (DISPLAY)</translation>
    </message>
    <message>
        <source>дисплей X11 %1 не отвечает</source>
        <translation>the X11 display %1 does not answer</translation>
    </message>
    <message>
        <source>для сокета Wayland %1 не задан XDG_RUNTIME_DIR</source>
        <translation>XDG_RUNTIME_DIR, the folder of the Wayland socket %1, is not set</translation>
    </message>
    <message>
        <source>композитор Wayland %1 не отвечает</source>
        <translation>the Wayland compositor at %1 does not answer</translation>
    </message>
    <message>
        <source>модуль платформы Qt «%1» не установлен</source>
        <translation>the Qt platform plugin “%1” is not installed</translation>
    </message>
</context>
<context>
    <name>FigureFormat</name>
    <message>
        <source>МБ</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>ГБ</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>ТБ</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>МБ, ГБ и ТБ — двоичные единицы: 1 МБ = %1 байт, 1 ГБ = %2 МБ, 1 ТБ = %2 ГБ.</source>
        <translation>MB, GB and TB are binary units: 1 MB = %1 bytes, 1 GB = %2 MB, 1 TB = %2 GB.</translation>
    </message>
    <message>
        <source>Размеры округлены вверх до сотых МБ (ГБ и ТБ — от неокруглённых МБ); итоги посчитаны по неокруглённым значениям, поэтому сумма строк может отличаться от итога на сотые.</source>
        <translation>Sizes are rounded up to hundredths of a MB (GB and TB from the unrounded MB); totals are worked out from unrounded values, so the rows may add up to a few hundredths more than the total.</translation>
    </message>
</context>
<context>
    <name>FileErrorText</name>
    <message>
        <source>файловая система доступна только для чтения</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>нет места на диске</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>нет прав на запись</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>каталог не существует</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>на месте каталога находится файл</source>
        <translation>a file is where a folder belongs</translation>
    </message>
    <message>
        <source>путь слишком длинный</source>
        <translation>the path is too long</translation>
    </message>
</context>
<context>
    <name>FileWriting</name>
    <message>
        <source>каталог</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>именованный канал</source>
        <translation>named pipe</translation>
    </message>
    <message>
        <source>устройство</source>
        <translation>device</translation>
    </message>
    <message>
        <source>сокет</source>
        <translation>socket</translation>
    </message>
    <message>
        <source>особый файл</source>
        <translation>special file</translation>
    </message>
    <message>
        <source>имя файла не задано</source>
        <translation>no file name was given</translation>
    </message>
    <message>
        <source>это ссылка, которая ведёт по кругу</source>
        <translation>it is a link that leads round in a circle</translation>
    </message>
    <message>
        <source>это ссылка на несуществующий файл «%1»</source>
        <translation>it is a link to a file that does not exist, “%1”</translation>
    </message>
    <message>
        <source>это ссылка на «%1», а это не обычный файл, а %2</source>
        <translation>it is a link to “%1”, which is not a regular file but a %2</translation>
    </message>
    <message>
        <source>это не обычный файл, а %1</source>
        <translation>it is not a regular file but a %1</translation>
    </message>
</context>
<context>
    <name>GrowthChart</name>
    <message>
        <source>День %1 · %2</source>
        <translation>Day %1 · %2</translation>
    </message>
    <message>
        <source>Заполнение диска по дням</source>
        <translation>Disk use by day</translation>
    </message>
    <message>
        <source>Нет расчёта</source>
        <translation>No calculation</translation>
    </message>
    <message>
        <source>ТБ</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>ГБ</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>МБ</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Сутки от начала записи</source>
        <translation>Days since recording began</translation>
    </message>
    <message>
        <source>Предел диска: %1</source>
        <translation>Disk limit: %1</translation>
    </message>
    <message>
        <source>%1 (глубина %2 сут)</source>
        <translation>%1 (depth %2 days)</translation>
    </message>
</context>
<context>
    <name>HelpBrowser</name>
    <message>
        <source>на компьютере нет программы xdg-open (пакет xdg-utils), через которую открываются страницы и каталоги</source>
        <translation>xdg-open (package xdg-utils), through which pages and folders are opened, is not installed</translation>
    </message>
    <message>
        <source>программа xdg-open не приняла адрес (код 1)</source>
        <translation>xdg-open did not accept the address (code 1)</translation>
    </message>
    <message>
        <source>файл не найден (код 2)</source>
        <translation>the file was not found (code 2)</translation>
    </message>
    <message>
        <source>на рабочем столе нет программы, которая открывает такие файлы, например браузера (код 3)</source>
        <translation>the desktop has no program that opens such files, such as a browser (code 3)</translation>
    </message>
    <message>
        <source>программа, которой рабочий стол открывает такие файлы, не запустилась (код 4)</source>
        <translation>the program the desktop opens such files with did not start (code 4)</translation>
    </message>
    <message>
        <source>программа xdg-open завершилась с кодом %1</source>
        <translation>xdg-open ended with code %1</translation>
    </message>
    <message>
        <source>программа xdg-open не запустилась: %1</source>
        <translation>xdg-open did not start: %1</translation>
    </message>
    <message>
        <source>программа xdg-open завершилась аварийно</source>
        <translation>xdg-open crashed</translation>
    </message>
</context>
<context>
    <name>HelpLauncher</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Файл справки не найден по пути: </source>
        <translation>Help file not found at path: </translation>
    </message>
    <message>
        <source>Ок</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Не удалось открыть файл справки в браузере.</source>
        <translation>Failed to open help file in browser.</translation>
    </message>
    <message>
        <source>Причина: %1.</source>
        <translation>Reason: %1.</translation>
    </message>
    <message>
        <source>Страница справки:</source>
        <translation>Help page:</translation>
    </message>
    <message>
        <source>Её можно открыть в браузере вручную: скопируйте путь или откройте каталог справки.</source>
        <translation>You can open it in a browser yourself: copy the path or open the help folder.</translation>
    </message>
    <message>
        <source>Открыть каталог</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Не удалось открыть каталог справки.</source>
        <translation>Failed to open the help folder.</translation>
    </message>
    <message>
        <source>Каталог:</source>
        <translation>Folder:</translation>
    </message>
</context>
<context>
    <name>InputHistory</name>
    <message>
        <source>изменение ёмкостей плана</source>
        <translation>change of the plan&apos;s capacities</translation>
    </message>
    <message>
        <source>изменение настроек расчёта</source>
        <translation>change of the calculation settings</translation>
    </message>
    <message>
        <source>изменение входных данных</source>
        <translation>change of the inputs</translation>
    </message>
    <message>
        <source>Отменить: %1</source>
        <translation>Undo: %1</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить: %1</source>
        <translation>Redo: %1</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>ListColumns</name>
    <message>
        <source>имя сигнала</source>
        <translation>signal name</translation>
    </message>
    <message>
        <source>источник</source>
        <translation>source</translation>
    </message>
    <message>
        <source>тип данных</source>
        <translation>data type</translation>
    </message>
    <message>
        <source>частота</source>
        <translation>rate</translation>
    </message>
    <message>
        <source>период</source>
        <translation>period</translation>
    </message>
    <message>
        <source>длина строки</source>
        <translation>string length</translation>
    </message>
    <message>
        <source>В строке заголовков (строка %1) нет столбца «%2».</source>
        <translation>The header row (line %1) has no column “%2”.</translation>
    </message>
    <message>
        <source>Строка заголовков не найдена: ни в одной из первых %1 строк нет столбцов имени сигнала и типа данных (например, «Tag» и «Type» или «Тег» и «Тип»).</source>
        <translation>No header row found: none of the first %1 rows has a signal name and a data type column (for example “Tag” and “Type”, or “Тег” and “Тип”).</translation>
    </message>
</context>
<context>
    <name>ListTextReader</name>
    <message>
        <source>Файл прочитан не до конца: %1</source>
        <translation>The file could not be read to its end: %1</translation>
    </message>
    <message>
        <source>Файл не удалось прочитать заново с начала.</source>
        <translation>The file could not be read again from its start.</translation>
    </message>
    <message>
        <source>Кодировка %1 недоступна.</source>
        <translation>The encoding %1 is not available.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>4X Формат</source>
        <translation>4X Format</translation>
    </message>
    <message>
        <source>3X Формат</source>
        <translation>3X Format</translation>
    </message>
    <message>
        <source>ENG</source>
        <translation>РУС</translation>
    </message>
    <message>
        <source>Успех</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Отчет успешно сохранен в:
%1</source>
        <translation>The report was successfully saved in:
%1</translation>
    </message>
    <message>
        <source>Ок</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Открыть каталог</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Отчёт недоступен: последний расчёт не выполнен. Исправьте данные и нажмите «Рассчитать».</source>
        <translation>No report: the last calculation failed. Correct the inputs and press Calculate.</translation>
    </message>
    <message>
        <source>Отчёт недоступен: на этой вкладке ещё не было расчёта. Нажмите «Рассчитать».</source>
        <translation>No report: this tab has not been calculated yet. Press Calculate.</translation>
    </message>
    <message>
        <source>Отчёт недоступен: данные изменились после расчёта. Нажмите «Рассчитать».</source>
        <translation>No report: the inputs have changed since the calculation. Press Calculate.</translation>
    </message>
    <message>
        <source>Новый проект</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>Открыть…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Сохранить как…</source>
        <translation>Save as…</translation>
    </message>
    <message>
        <source>Проект</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Отчёт недоступен: исправьте отмеченные поля.</source>
        <translation>No report: fix the marked fields.</translation>
    </message>
    <message>
        <source>Скрыть это сообщение</source>
        <translation>Hide this message</translation>
    </message>
    <message>
        <source>Расчёт идёт с настройками проекта «%1»; для %2 они отличаются от настроек программы (Настройки → «Сделать настройками по умолчанию»).</source>
        <translation>Calculations use the settings of the project “%1”; for %2 they differ from the program’s settings (Settings → “Make these the defaults”).</translation>
    </message>
    <message>
        <source>Формат базы данных</source>
        <translation>Database format</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>PlanFigures</name>
    <message>
        <source>%1 (данные изменены после расчёта)</source>
        <translation>%1 (inputs changed since the run)</translation>
    </message>
    <message>
        <source>Показатель</source>
        <translation>Figure</translation>
    </message>
    <message>
        <source>Разница 4X − 3X</source>
        <translation>Difference 4X − 3X</translation>
    </message>
    <message>
        <source>Диск сервера (база данных), МБ</source>
        <translation>Server disk (database), MB</translation>
    </message>
    <message>
        <source>ОЗУ сервера, МБ</source>
        <translation>Server RAM, MB</translation>
    </message>
    <message>
        <source>«Общий объем» панели результатов, МБ</source>
        <translation>Results panel’s “Total volume”, MB</translation>
    </message>
    <message>
        <source>Источников</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>Сигналов</source>
        <translation>Signals</translation>
    </message>
    <message>
        <source>Записей в секунду</source>
        <translation>Records per second</translation>
    </message>
    <message>
        <source>Глубина хранения, сут</source>
        <translation>Storage depth, days</translation>
    </message>
    <message>
        <source>Источник %1</source>
        <translation>Source %1</translation>
    </message>
    <message>
        <source>%1 и %2</source>
        <comment>4X value and 3X value</comment>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>глубина хранения (%1 сут)</source>
        <translation>storage depth (%1 days)</translation>
    </message>
    <message>
        <source>число источников (%1)</source>
        <translation>number of sources (%1)</translation>
    </message>
    <message>
        <source>число сигналов (%1)</source>
        <translation>number of signals (%1)</translation>
    </message>
    <message>
        <source>записей в секунду (%1)</source>
        <translation>records per second (%1)</translation>
    </message>
    <message>
        <source>коэффициент UTF-8 для строк (%1)</source>
        <translation>UTF-8 ratio for strings (%1)</translation>
    </message>
    <message>
        <source>4X и 3X рассчитаны для одних и тех же исходных данных: разница — от формата хранения.</source>
        <translation>4X and 3X were calculated for the same inputs: the difference comes from the storage format.</translation>
    </message>
    <message>
        <source>Исходные данные 4X и 3X различаются: %1. Разница 4X − 3X отражает и это, а не только формат хранения.</source>
        <translation>The 4X and 3X inputs differ: %1. The 4X − 3X difference reflects this too, not only the storage format.</translation>
    </message>
    <message>
        <source>Источник</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Значений в секунду</source>
        <translation>Values per second</translation>
    </message>
    <message>
        <source>Диск, МБ</source>
        <translation>Disk, MB</translation>
    </message>
    <message>
        <source>Доля диска, %</source>
        <translation>Share of disk, %</translation>
    </message>
    <message>
        <source>Тип данных</source>
        <translation>Data type</translation>
    </message>
    <message>
        <source>Доля значений, %</source>
        <translation>Share of values, %</translation>
    </message>
    <message>
        <source>День</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>%1, МБ</source>
        <translation>%1, MB</translation>
    </message>
    <message>
        <source>Остальные (%1)</source>
        <translation>Others (%1)</translation>
    </message>
    <message>
        <source>%1: ёмкость диска не задана; нужно %2.</source>
        <translation>%1: no disk capacity given; %2 needed.</translation>
    </message>
    <message>
        <source>%1: диск помещается на полной глубине (%2 сут): нужно %3 из %4, свободно %5 (%6 %).</source>
        <translation>%1: the disk fits at full depth (%2 days): %3 needed of %4, %5 free (%6 %).</translation>
    </message>
    <message>
        <source>%1: диск дойдёт до предела %2 (ёмкость без %3 % запаса) в день %4 от начала записи, %5; на полной глубине нужно %6.</source>
        <translation>%1: the disk reaches its limit of %2 (capacity less %3 % kept free) on day %4 of recording, %5; full depth needs %6.</translation>
    </message>
    <message>
        <source>%1: ёмкость ОЗУ не задана; нужно %2.</source>
        <translation>%1: no RAM capacity given; %2 needed.</translation>
    </message>
    <message>
        <source>%1: ОЗУ хватает: нужно %2 из %3, свободно %4 (%5 %).</source>
        <translation>%1: the RAM suffices: %2 needed of %3, %4 free (%5 %).</translation>
    </message>
    <message>
        <source>%1: ОЗУ не хватает: нужно %2, есть %3, недостаёт %4.</source>
        <translation>%1: not enough RAM: %2 needed, %3 present, %4 short.</translation>
    </message>
    <message>
        <source>План LumetraCalculator, %1</source>
        <translation>LumetraCalculator plan, %1</translation>
    </message>
    <message>
        <source>Нет успешного расчёта</source>
        <translation>No successful run</translation>
    </message>
    <message>
        <source>Крупнейшие источники, %1:</source>
        <translation>Largest sources, %1:</translation>
    </message>
</context>
<context>
    <name>PlanSummary</name>
    <message>
        <source>Сводка: диск и ОЗУ сервера</source>
        <translation>Summary: server disk and RAM</translation>
    </message>
    <message>
        <source>LumetraCalculator, %1</source>
        <translation>LumetraCalculator, %1</translation>
    </message>
    <message>
        <source>Нет успешного расчёта</source>
        <translation>No successful run</translation>
    </message>
    <message>
        <source>Запас по ёмкости</source>
        <translation>Capacity headroom</translation>
    </message>
    <message>
        <source>Крупнейшие источники, %1</source>
        <translation>Largest sources, %1</translation>
    </message>
    <message>
        <source>Сводка LumetraCalculator — без проекта</source>
        <translation>LumetraCalculator summary — no project</translation>
    </message>
    <message>
        <source>Сводка LumetraCalculator — %1</source>
        <translation>LumetraCalculator summary — %1</translation>
    </message>
    <message>
        <source>Без проекта</source>
        <translation>No project</translation>
    </message>
    <message>
        <source>Проект: %1</source>
        <translation>Project: %1</translation>
    </message>
</context>
<context>
    <name>PlanView</name>
    <message>
        <source>Папка отчётов не задана</source>
        <translation>No reports folder is set</translation>
    </message>
    <message>
        <source>Не удалось создать папку %1</source>
        <translation>Could not create the folder %1</translation>
    </message>
    <message>
        <source>Все имена файла %1 заняты</source>
        <translation>Every name for the file %1 is taken</translation>
    </message>
    <message>
        <source>План</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Формат для источников, роста и запаса:</source>
        <translation>Format for sources, growth and headroom:</translation>
    </message>
    <message>
        <source>Источники</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>Типы данных</source>
        <translation>Data types</translation>
    </message>
    <message>
        <source>Рост и запас</source>
        <translation>Growth and headroom</translation>
    </message>
    <message>
        <source>Доля типов данных в числе значений, записываемых в секунду (по введённым данным). Это доля значений, а не байтов: строка занимает больше места, чем логическое значение.</source>
        <translation>Share of each data type in the values written per second (from the inputs). It is a share of values, not of bytes: a string takes more space than a boolean.</translation>
    </message>
    <message>
        <source>Ёмкость диска:</source>
        <translation>Disk capacity:</translation>
    </message>
    <message>
        <source>Ёмкость ОЗУ:</source>
        <translation>RAM capacity:</translation>
    </message>
    <message>
        <source>Оставлять свободным на диске:</source>
        <translation>Keep free on the disk:</translation>
    </message>
    <message>
        <source>ГБ (10⁹ байт)</source>
        <translation>GB (10⁹ bytes)</translation>
    </message>
    <message>
        <source>ТБ (10¹² байт)</source>
        <translation>TB (10¹² bytes)</translation>
    </message>
    <message>
        <source>График в PNG…</source>
        <translation>Chart to PNG…</translation>
    </message>
    <message>
        <source>График в SVG…</source>
        <translation>Chart to SVG…</translation>
    </message>
    <message>
        <source>Таблица в CSV…</source>
        <translation>Table to CSV…</translation>
    </message>
    <message>
        <source>Сводка PDF</source>
        <translation>PDF summary</translation>
    </message>
    <message>
        <source>Копировать цифры</source>
        <translation>Copy figures</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Нет успешного расчёта: выполните расчёт на вкладке 4X или 3X.</source>
        <translation>No successful run: calculate on the 4X or 3X tab.</translation>
    </message>
    <message>
        <source>Диск и ОЗУ — то, что нужно серверу. «Общий объем» — число панели результатов: для 4X в него служебные файлы входят дважды, а к диску прибавлена граница ОЗУ.</source>
        <translation>Disk and RAM are what the server needs. “Total volume” is the results panel&apos;s figure: for 4X it counts the service files twice and adds the RAM bound to the disk.</translation>
    </message>
    <message>
        <source>Сравнение 4X с 3X появится, когда обе вкладки рассчитаны для своих текущих данных.</source>
        <translation>The 4X against 3X comparison appears once both tabs are calculated for their current inputs.</translation>
    </message>
    <message>
        <source>Источники по объёму диска, %1</source>
        <translation>Sources by disk size, %1</translation>
    </message>
    <message>
        <source>Источники по объёму диска</source>
        <translation>Sources by disk size</translation>
    </message>
    <message>
        <source>Доля значений в секунду по типам данных (не байтов)</source>
        <translation>Share of values per second by data type (not bytes)</translation>
    </message>
    <message>
        <source>не задана</source>
        <translation>not given</translation>
    </message>
    <message>
        <source>Сохранить график</source>
        <translation>Save chart</translation>
    </message>
    <message>
        <source>Изображение SVG (*.svg)</source>
        <translation>SVG image (*.svg)</translation>
    </message>
    <message>
        <source>Изображение PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Не удалось сохранить график в %1:
%2</source>
        <translation>Could not save the chart to %1:
%2</translation>
    </message>
    <message>
        <source>Сохранить таблицу</source>
        <translation>Save table</translation>
    </message>
    <message>
        <source>Не удалось сохранить таблицу в %1:
%2</source>
        <translation>Could not save the table to %1:
%2</translation>
    </message>
    <message>
        <source>Не удалось сохранить сводку:
%1</source>
        <translation>Could not save the summary:
%1</translation>
    </message>
    <message>
        <source>Успех</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Сводка сохранена в:
%1</source>
        <translation>Summary saved to:
%1</translation>
    </message>
    <message>
        <source>= %1 %2 в единицах программы</source>
        <translation>= %1 %2 in the program&apos;s units</translation>
    </message>
    <message>
        <source>Формат для источников, роста и запаса</source>
        <translation>Format for sources, growth and headroom</translation>
    </message>
    <message>
        <source>Страница плана</source>
        <translation>Plan page</translation>
    </message>
    <message>
        <source>Таблица источников</source>
        <translation>Sources table</translation>
    </message>
    <message>
        <source>Таблица типов данных</source>
        <translation>Data types table</translation>
    </message>
    <message>
        <source>Единица ёмкости диска</source>
        <translation>Disk capacity unit</translation>
    </message>
    <message>
        <source>Единица ёмкости ОЗУ</source>
        <translation>RAM capacity unit</translation>
    </message>
    <message>
        <source>CSV, разделитель «,» (*.csv)</source>
        <translation>CSV, “,” separator (*.csv)</translation>
    </message>
    <message>
        <source>CSV для таблиц с русскими настройками, разделитель «;» (*.csv)</source>
        <translation>CSV for spreadsheets with Russian settings, “;” separator (*.csv)</translation>
    </message>
</context>
<context>
    <name>ProjectController</name>
    <message>
        <source>Проекты LumetraCalculator (*.lumetra)</source>
        <translation>LumetraCalculator projects (*.lumetra)</translation>
    </message>
    <message>
        <source>Открыть проект</source>
        <translation>Open project</translation>
    </message>
    <message>
        <source>Сохранить проект</source>
        <translation>Save project</translation>
    </message>
    <message>
        <source>Открыть недавние</source>
        <translation>Open recent</translation>
    </message>
    <message>
        <source>Нет недавних проектов</source>
        <translation>No recent projects</translation>
    </message>
    <message>
        <source>Несохранённые изменения</source>
        <translation>Unsaved changes</translation>
    </message>
    <message>
        <source>Сохранить изменения в проекте «%1»?</source>
        <translation>Save the changes to the project “%1”?</translation>
    </message>
    <message>
        <source>Проект не открыт</source>
        <translation>Project not opened</translation>
    </message>
    <message>
        <source>Не удалось открыть проект «%1».</source>
        <translation>The project “%1” could not be opened.</translation>
    </message>
    <message>
        <source>Значения округлены</source>
        <translation>Values rounded</translation>
    </message>
    <message>
        <source>В проекте «%1» есть значения с большим числом знаков после запятой, чем у полей; они округлены:</source>
        <translation>The project “%1” holds values with more decimals than their fields; they were rounded:</translation>
    </message>
    <message>
        <source>Проект не сохранён</source>
        <translation>Project not saved</translation>
    </message>
    <message>
        <source>Не удалось сохранить проект «%1».</source>
        <translation>The project “%1” could not be saved.</translation>
    </message>
    <message>
        <source>Проект сохранён</source>
        <translation>Project saved</translation>
    </message>
    <message>
        <source>Проект сохранён с последними верными значениями этих полей:</source>
        <translation>The project was saved with the last valid values of these fields:</translation>
    </message>
    <message>
        <source>Импорт списка сигналов…</source>
        <translation>Import signal list…</translation>
    </message>
    <message>
        <source>Создать источники вкладки из списка сигналов (CSV или XLSX)</source>
        <translation>Make the tab&apos;s sources from a signal list (CSV or XLSX)</translation>
    </message>
    <message>
        <source>Неизвестные ключи</source>
        <translation>Unknown keys</translation>
    </message>
    <message>
        <source>В проекте «%1» есть ключи, которых нет в формате файла. Они пропущены: их поля взяли значения по умолчанию, и при сохранении эти ключи не записываются.</source>
        <translation>The project “%1” holds keys the file format does not know. They were skipped: their fields took their defaults, and saving does not write these keys.</translation>
    </message>
    <message>
        <source>Файл проекта изменён</source>
        <translation>Project file changed</translation>
    </message>
    <message>
        <source>Файл «%1» изменён на диске после того, как проект был открыт или сохранён: его изменила другая программа или другое окно.</source>
        <translation>The file “%1” was changed on disk after the project was opened or saved: another program or another window changed it.</translation>
    </message>
    <message>
        <source>Файла «%1» больше нет на диске.</source>
        <translation>The file “%1” is no longer on disk.</translation>
    </message>
    <message>
        <source>Перезаписать его тем, что показывает окно, сохранить проект под другим именем или отменить сохранение?</source>
        <translation>Overwrite it with what the window shows, save the project under another name, or cancel saving?</translation>
    </message>
    <message>
        <source>Перезаписать</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>Заменить файл на диске проектом из окна; изменения другой программы будут потеряны</source>
        <translation>Replace the file on disk with the project in the window; the other program’s changes will be lost</translation>
    </message>
    <message>
        <source>Сохранить как…</source>
        <translation>Save As…</translation>
    </message>
    <message>
        <source>Сохранить проект из окна в другой файл; файл на диске останется как есть</source>
        <translation>Save the project in the window to another file; the file on disk stays as it is</translation>
    </message>
    <message>
        <source>«%1» уже существует.</source>
        <translation>“%1” already exists.</translation>
    </message>
    <message>
        <source>Заменить его?</source>
        <translation>Do you want to replace it?</translation>
    </message>
    <message>
        <source>Файл «%1» изменён на диске другой программой или другим окном.</source>
        <translation>The file “%1” was changed on disk by another program or another window.</translation>
    </message>
    <message>
        <source>Загрузить его заново? Несохранённые изменения в окне будут потеряны.</source>
        <translation>Load it again? The unsaved changes in the window will be lost.</translation>
    </message>
    <message>
        <source>Загрузить его заново?</source>
        <translation>Load it again?</translation>
    </message>
    <message>
        <source>Загрузить заново</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Показать проект таким, каким он теперь записан на диске</source>
        <translation>Show the project as it is now written on disk</translation>
    </message>
    <message>
        <source>Оставить как есть</source>
        <translation>Keep as it is</translation>
    </message>
    <message>
        <source>Оставить в окне то, что в нём есть; при сохранении программа спросит, перезаписать ли файл</source>
        <translation>Keep what the window shows; on saving, the program will ask whether to overwrite the file</translation>
    </message>
</context>
<context>
    <name>ProjectFile</name>
    <message>
        <source>Ожидается строка</source>
        <translation>A string is expected</translation>
    </message>
    <message>
        <source>Это не файл проекта LumetraCalculator</source>
        <translation>This is not a LumetraCalculator project file</translation>
    </message>
    <message>
        <source>Обязательный ключ отсутствует</source>
        <translation>A required key is missing</translation>
    </message>
    <message>
        <source>Ожидается число</source>
        <translation>A number is expected</translation>
    </message>
    <message>
        <source>Проект записан более новой версией программы (версия файла %1)</source>
        <translation>The project was written by a newer version of the program (file version %1)</translation>
    </message>
    <message>
        <source>Неизвестное значение «%1»</source>
        <translation>Unknown value “%1”</translation>
    </message>
    <message>
        <source>Ожидается массив</source>
        <translation>An array is expected</translation>
    </message>
    <message>
        <source>Источников в формате: %1</source>
        <translation>Sources in the format: %1</translation>
    </message>
    <message>
        <source>Ожидается объект</source>
        <translation>An object is expected</translation>
    </message>
    <message>
        <source>Номер %1 уже есть у другого источника</source>
        <translation>Another source already has number %1</translation>
    </message>
    <message>
        <source>номер, которого нет у других источников</source>
        <translation>a number no other source has</translation>
    </message>
    <message>
        <source>Ожидается логическое значение</source>
        <translation>A Boolean value is expected</translation>
    </message>
    <message>
        <source>Значение %1 вне допустимого диапазона</source>
        <translation>The value %1 is outside the allowed range</translation>
    </message>
    <message>
        <source>Файл не является текстом JSON (ошибка в позиции %1)</source>
        <translation>The file is not JSON text (error at position %1)</translation>
    </message>
    <message>
        <source>Файл не найден</source>
        <translation>The file does not exist</translation>
    </message>
    <message>
        <source>Это не обычный файл</source>
        <translation>This is not a regular file</translation>
    </message>
    <message>
        <source>Файл больше %1 МБ; проект столько не занимает</source>
        <translation>The file is larger than %1 MB; no project is that large</translation>
    </message>
    <message>
        <source>Файл не удалось прочитать: %1</source>
        <translation>The file could not be read: %1</translation>
    </message>
    <message>
        <source>Файл не удалось записать: %1</source>
        <translation>The file could not be written: %1</translation>
    </message>
    <message>
        <source>%1. Допустимо: %2</source>
        <translation>%1. Allowed: %2</translation>
    </message>
    <message>
        <source>%1 — неизвестный ключ</source>
        <translation>%1 — unknown key</translation>
    </message>
    <message>
        <source>%1 — возможно, %2?</source>
        <translation>%1 — did you mean %2?</translation>
    </message>
    <message>
        <source>до %1 символов</source>
        <translation>up to %1 characters</translation>
    </message>
    <message>
        <source>Название длиной %1 символов</source>
        <translation>A name of %1 characters</translation>
    </message>
</context>
<context>
    <name>ProjectInput</name>
    <message>
        <source>файла нет</source>
        <translation>there is no such file</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>файл больше %1 МБ; файл настроек столько не занимает</source>
        <translation>the file is larger than %1 MB; a settings file is never that large</translation>
    </message>
    <message>
        <source>Настройки не прочитаны (--settings file:%1): %2</source>
        <translation>The settings were not read (--settings file:%1): %2</translation>
    </message>
    <message>
        <source>Проект не открыт (%1): больше %2 МБ</source>
        <translation>The project was not opened (%1): larger than %2 MB</translation>
    </message>
    <message>
        <source>стандартный ввод</source>
        <translation>standard input</translation>
    </message>
    <message>
        <source>Проект не открыт (%1): %2</source>
        <translation>The project was not opened (%1): %2</translation>
    </message>
    <message>
        <source>Проект не открыт (%1): %2: %3</source>
        <translation>The project was not opened (%1): %2: %3</translation>
    </message>
    <message>
        <source>Проект не открыт (%1): ключи, которых нет в формате файла (--strict): %2</source>
        <translation>The project was not opened (%1): keys the file format does not know (--strict): %2</translation>
    </message>
    <message>
        <source>Ключи, которых нет в формате файла, пропущены (%1): %2</source>
        <translation>Keys the file format does not know were skipped (%1): %2</translation>
    </message>
    <message>
        <source>Значения округлены до точности полей (%1): %2</source>
        <translation>Values rounded to the precision of their fields (%1): %2</translation>
    </message>
</context>
<context>
    <name>ProjectSession</name>
    <message>
        <source>Без названия</source>
        <translation>Untitled</translation>
    </message>
</context>
<context>
    <name>RangeNotice</name>
    <message>
        <source>Допустимо: %1 … %2</source>
        <translation>Allowed: %1 … %2</translation>
    </message>
    <message>
        <source>Можно ввести и период: 500 мс, 30 с, 15 мин, 1 ч, 1 сут</source>
        <translation>A period can be entered too: 500 ms, 30 s, 15 min, 1 h, 1 d</translation>
    </message>
    <message>
        <source>= %1</source>
        <translation>= %1</translation>
    </message>
    <message>
        <source>сут</source>
        <translation>d</translation>
    </message>
    <message>
        <source>ч</source>
        <translation>h</translation>
    </message>
    <message>
        <source>мин</source>
        <translation>min</translation>
    </message>
    <message>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <source>мс</source>
        <translation>ms</translation>
    </message>
</context>
<context>
    <name>ReportFileGuard</name>
    <message>
        <source>запись в каталог невозможна: %1</source>
        <translation>the folder cannot be written: %1</translation>
    </message>
    <message>
        <source>каталог не выбран</source>
        <translation>no folder is chosen</translation>
    </message>
    <message>
        <source>путь содержит недопустимый символ «%1» (недопустимы ? * \ &quot; &lt; &gt; |)</source>
        <translation>the path holds the character “%1”, which is not allowed (? * \ &quot; &lt; &gt; | are not)</translation>
    </message>
    <message>
        <source>путь слишком длинный: путь отчета в нем превысит %1 символов</source>
        <translation>the path is too long: a report path in it would exceed %1 characters</translation>
    </message>
    <message>
        <source>это файл, а не каталог</source>
        <translation>this is a file, not a folder</translation>
    </message>
    <message>
        <source>каталог не существует</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>на месте каталога Reports находится файл</source>
        <translation>a file is where the Reports folder belongs</translation>
    </message>
</context>
<context>
    <name>ReportGenerator</name>
    <message>
        <source>Критическая ошибка</source>
        <translation>Critical error</translation>
    </message>
    <message>
        <source>Ошибка при генерации PDF отчета.</source>
        <translation>Error generating PDF report.</translation>
    </message>
    <message>
        <source>МБ</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>суток</source>
        <translation>days</translation>
    </message>
    <message>
        <source>сек</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>Среднесуточный объём данных (PerDayVolumeSizeEstimation)</source>
        <translation>Daily volume of data (PerDayVolumeSizeEstimation)</translation>
    </message>
    <message>
        <source>Оценка объёма хранимых данных (DataSizeEstimation)</source>
        <translation>Stored data volume estimate (DataSizeEstimation)</translation>
    </message>
    <message>
        <source>Верхняя граница оперативной памяти (Vmax)</source>
        <translation>Upper bound of operational memory (Vmax)</translation>
    </message>
    <message>
        <source>Оперативная память - верхняя граница (Vmax)</source>
        <translation>Operational memory - upper bound (Vmax)</translation>
    </message>
    <message>
        <source>Общий объем оперативной памяти</source>
        <translation>Total operational memory volume</translation>
    </message>
    <message>
        <source>Верхний предел потребляемого объема памяти блоком кластеризации</source>
        <translation>Upper limit of memory consumption by clustering block</translation>
    </message>
    <message>
        <source>Размер файла реестра объектов &apos;objects&apos;</source>
        <translation>Size of objects registry file</translation>
    </message>
    <message>
        <source>Оценка размера журнала транзакций &apos;tx&apos; (TxLogUsedSpaceSizeEstimation)</source>
        <translation>Transaction log size estimate (TxLogUsedSpaceSizeEstimation)</translation>
    </message>
    <message>
        <source>Оценка объёма служебных файлов (ServiceSizeEstimation)</source>
        <translation>Service files volume estimate (ServiceSizeEstimation)</translation>
    </message>
    <message>
        <source>Размер служебных файлов (ServiceSizeEstimation)</source>
        <translation>Service files size (ServiceSizeEstimation)</translation>
    </message>
    <message>
        <source>Общий объём базы данных (DatabaseSizeEstimation)</source>
        <translation>Total database volume (DatabaseSizeEstimation)</translation>
    </message>
    <message>
        <source>Общий размер базы данных (ОРБД)</source>
        <translation>Total database size (ORBD)</translation>
    </message>
    <message>
        <source>Общий размер базы данных (DatabaseSizeEstimation)</source>
        <translation>Total database size (DatabaseSizeEstimation)</translation>
    </message>
    <message>
        <source>Суточный объем истории значений</source>
        <translation>Daily volume of value history</translation>
    </message>
    <message>
        <source>Суточный объем истории алармов</source>
        <translation>Daily volume of alarm history</translation>
    </message>
    <message>
        <source>Общий суточный объем данных</source>
        <translation>Total daily data volume</translation>
    </message>
    <message>
        <source>Размер архивного раздела (РАР)</source>
        <translation>Archive partition size (PAR)</translation>
    </message>
    <message>
        <source>Архивный раздел (РАР)</source>
        <translation>Archive partition (PAR)</translation>
    </message>
    <message>
        <source>Размер активного раздела (РХДАР)</source>
        <translation>Active partition size (PHDAR)</translation>
    </message>
    <message>
        <source>Активный раздел (РХДАР)</source>
        <translation>Active partition (PHDAR)</translation>
    </message>
    <message>
        <source>Размер файла основного индекса (РФОИ)</source>
        <translation>Main index file size (RFOI)</translation>
    </message>
    <message>
        <source>Файл основного индекса (РФОИ)</source>
        <translation>Main index file (RFOI)</translation>
    </message>
    <message>
        <source>Служебные данные активных областей (РСДАО)</source>
        <translation>Service data for active regions (RSDAO)</translation>
    </message>
    <message>
        <source>Общий размер хранимых данных (РХД)</source>
        <translation>Total stored data size (RHD)</translation>
    </message>
    <message>
        <source>Общий размер служебных данных (РСД)</source>
        <translation>Total service data size (RSD)</translation>
    </message>
    <message>
        <source>Объем дискового пространства без сжатия</source>
        <translation>Disk space volume without compression</translation>
    </message>
    <message>
        <source>Предельный размер кэша рабочего множества активных разделов</source>
        <translation>Limit size of working set cache for active partitions</translation>
    </message>
    <message>
        <source>Оценки объема временного хранилища очереди данных</source>
        <translation>Temporary data queue storage volume estimate</translation>
    </message>
    <message>
        <source>мс</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>мин</source>
        <translation>min</translation>
    </message>
    <message>
        <source>ч</source>
        <translation>h</translation>
    </message>
    <message>
        <source>Неверные данные отчета.</source>
        <translation>Invalid report data.</translation>
    </message>
    <message>
        <source>Расчет памяти для версии %1</source>
        <translation>Memory calculation for version %1</translation>
    </message>
    <message>
        <source>Создан</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Общий результат</source>
        <translation>Total result</translation>
    </message>
    <message>
        <source>Размер блока данных (chunk_size)</source>
        <translation>Data block size (chunk_size)</translation>
    </message>
    <message>
        <source>Глубина хранения (StorageDepth)</source>
        <translation>Storage depth (StorageDepth)</translation>
    </message>
    <message>
        <source>Примерный интервал между записями</source>
        <translation>Approximate interval between records</translation>
    </message>
    <message>
        <source>Максимальный размер кэша (max_size)</source>
        <translation>Maximum cache size (max_size)</translation>
    </message>
    <message>
        <source>Коэффициент UTF-8 для сигналов типа string</source>
        <translation>UTF-8 ratio for string signals</translation>
    </message>
    <message>
        <source>Размер секции ключей</source>
        <translation>Key section size</translation>
    </message>
    <message>
        <source>Глубина активного хранения (ActiveStorageDepth)</source>
        <translation>Active storage depth (ActiveStorageDepth)</translation>
    </message>
    <message>
        <source>Коэффициент сжатия (CompressRatio)</source>
        <translation>Compression ratio (CompressRatio)</translation>
    </message>
    <message>
        <source>Время хранения (T)</source>
        <translation>Storage time (T)</translation>
    </message>
    <message>
        <source>Временной интервал (Duration)</source>
        <translation>Time interval (Duration)</translation>
    </message>
    <message>
        <source>Средний размер идентификатора (AvgItemIdSize)</source>
        <translation>Average item identifier size (AvgItemIdSize)</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Источник %1</source>
        <translation>Source %1</translation>
    </message>
    <message>
        <source>Параметры источника</source>
        <translation>Source parameters</translation>
    </message>
    <message>
        <source>Распределение сигналов по типам данных</source>
        <translation>Signal distribution by data types</translation>
    </message>
    <message>
        <source>Пошаговые вычисления</source>
        <translation>Step-by-step calculations</translation>
    </message>
    <message>
        <source>Результаты расчета по источнику</source>
        <translation>Source calculation results</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Множитель резервирования (RedundancyScaleFactor)</source>
        <translation>Redundancy scale factor (RedundancyScaleFactor)</translation>
    </message>
    <message>
        <source>Средняя частота алармов</source>
        <translation>Average alarm frequency</translation>
    </message>
    <message>
        <source>записей/сек</source>
        <translation>records/sec</translation>
    </message>
    <message>
        <source>Средний размер алармa</source>
        <translation>Average alarm size</translation>
    </message>
    <message>
        <source>Тип данных</source>
        <translation>Data type</translation>
    </message>
    <message>
        <source>Количество</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Частота, записей/сек</source>
        <translation>Frequency, records/sec</translation>
    </message>
    <message>
        <source>Размер записи, байт</source>
        <translation>Record size, bytes</translation>
    </message>
    <message>
        <source>string (длина %1)</source>
        <translation>string (length %1)</translation>
    </message>
    <message>
        <source>Итого</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>среднее</source>
        <translation>average</translation>
    </message>
    <message>
        <source>Описание</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Размер, МБ</source>
        <translation>Size, MB</translation>
    </message>
    <message>
        <source>Общий объем</source>
        <translation>Total volume</translation>
    </message>
    <message>
        <source>Источник</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Общий размер, МБ</source>
        <translation>Total size, MB</translation>
    </message>
    <message>
        <source>РХДАР</source>
        <translation>PHDAR</translation>
    </message>
    <message>
        <source>РСДАО</source>
        <translation>RSDAO</translation>
    </message>
    <message>
        <source>РФОИ</source>
        <translation>RFOI</translation>
    </message>
    <message>
        <source>ОРБД</source>
        <translation>ORBD</translation>
    </message>
    <message>
        <source>РАР</source>
        <translation>PAR</translation>
    </message>
    <message>
        <source>РХД</source>
        <translation>RHD</translation>
    </message>
    <message>
        <source>РСД</source>
        <translation>RSD</translation>
    </message>
    <message>
        <source>Стр. %1 из %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message numerus="yes">
        <source>байт</source>
        <comment>after a number</comment>
        <translation>
            <numerusform>byte</numerusform>
            <numerusform>bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>путь к файлу отчета не задан</source>
        <translation>no report file path is given</translation>
    </message>
    <message>
        <source>путь к файлу отчета длиннее 4096 символов</source>
        <translation>the report file path is longer than 4096 characters</translation>
    </message>
    <message>
        <source>путь содержит недопустимый символ (? * \ &quot; &lt; &gt; |) или не оканчивается на .pdf</source>
        <translation>the path holds a character that is not allowed (? * \ &quot; &lt; &gt; |) or does not end in .pdf</translation>
    </message>
    <message>
        <source>данные расчета неполны или неверны</source>
        <translation>the calculation data are incomplete or invalid</translation>
    </message>
    <message>
        <source>документ отчета не удалось собрать</source>
        <translation>the report document could not be assembled</translation>
    </message>
    <message>
        <source>по этому пути находится не обычный файл (канал, устройство, каталог или ссылка в никуда)</source>
        <translation>something other than a regular file is at this path (a pipe, device, folder or a link to nothing)</translation>
    </message>
    <message>
        <source>каталог отчетов не удается создать</source>
        <translation>the reports folder cannot be created</translation>
    </message>
    <message>
        <source>запись в каталог отчетов невозможна</source>
        <translation>the reports folder cannot be written</translation>
    </message>
    <message>
        <source>файл не удается открыть для записи</source>
        <translation>the file cannot be opened for writing</translation>
    </message>
    <message>
        <source>временный файл рядом с отчетом не удается создать</source>
        <translation>a temporary file cannot be created next to the report</translation>
    </message>
    <message>
        <source>PDF-файл не записан полностью (возможно, нет места на диске)</source>
        <translation>the PDF file was not written completely (the disk may be full)</translation>
    </message>
    <message>
        <source>готовый файл не удается поставить на место</source>
        <translation>the finished file cannot be put in place</translation>
    </message>
    <message>
        <source>все имена отчетов этой минуты (до _999) уже заняты</source>
        <translation>all report names of this minute (up to _999) are taken</translation>
    </message>
    <message>
        <source>непредвиденная ошибка</source>
        <translation>an unexpected error</translation>
    </message>
    <message>
        <source>Причина: %1.</source>
        <translation>Reason: %1.</translation>
    </message>
    <message>
        <source>Причина: %1.
Путь: %2</source>
        <translation>Reason: %1.
Path: %2</translation>
    </message>
    <message>
        <source>Проект</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Источники</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>Диск и ОЗУ сервера</source>
        <translation>Server disk and RAM</translation>
    </message>
    <message>
        <source>коэффициент UTF-8 для string — %1</source>
        <translation>UTF-8 ratio for string: %1</translation>
    </message>
    <message>
        <source>размер секции ключей — %1</source>
        <translation>key section size: %1</translation>
    </message>
    <message>
        <source>средний размер идентификатора — %1</source>
        <translation>average item identifier size: %1</translation>
    </message>
    <message>
        <source>размеры записей, байт: %1</source>
        <translation>record sizes, bytes: %1</translation>
    </message>
    <message>
        <source>Диск сервера</source>
        <translation>Server disk</translation>
    </message>
    <message>
        <source>ОЗУ сервера</source>
        <translation>Server RAM</translation>
    </message>
    <message>
        <source>«Общий объем» (как в окне)</source>
        <translation>“Total volume” (as in the window)</translation>
    </message>
    <message>
        <source>Источников</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>Сигналов</source>
        <translation>Signals</translation>
    </message>
    <message>
        <source>Записей в секунду</source>
        <translation>Records per second</translation>
    </message>
    <message>
        <source>Настройки расчёта</source>
        <translation>Calculation settings</translation>
    </message>
    <message>
        <source>Сводка: что нужно серверу</source>
        <translation>Summary: what the server needs</translation>
    </message>
    <message>
        <source>Показатель</source>
        <translation>Figure</translation>
    </message>
    <message>
        <source>Запас по ёмкости</source>
        <translation>Capacity headroom</translation>
    </message>
    <message>
        <source>Диск</source>
        <translation>Disk</translation>
    </message>
    <message>
        <source>ОЗУ</source>
        <translation>RAM</translation>
    </message>
    <message>
        <source>ОЗУ источника 4X — его Vmax. Кэш max_size база данных держит один раз, а не в каждом источнике, поэтому он входит только в итог ОЗУ.</source>
        <translation>A 4X source&apos;s RAM is its Vmax. The database holds the max_size cache once, not in every source, so it enters the RAM total only.</translation>
    </message>
    <message>
        <source>Это ОЗУ источника, будь он в базе данных один. Кэш max_size база данных держит один раз: ОЗУ сервера — сумма Vmax всех источников и max_size (см. сводку на первой странице).</source>
        <translation>This is the source&apos;s RAM were it alone in the database. The database holds the max_size cache once: the server RAM is the sum of all sources&apos; Vmax plus max_size (see the summary on the first page).</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>без проекта</source>
        <translation>no project</translation>
    </message>
    <message>
        <source>Содержание</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Числа в строках формул округлены для чтения, а каждый результат посчитан по неокруглённым значениям, поэтому пересчёт по напечатанным числам может немного отличаться.</source>
        <translation>Numbers in the formula lines are rounded for reading, while each result is computed from unrounded values, so recomputing from the printed numbers may differ slightly.</translation>
    </message>
    <message>
        <source>Итог ОЗУ — с max_size (%1 %2) один раз.</source>
        <translation>The RAM total holds max_size (%1 %2) once.</translation>
    </message>
</context>
<context>
    <name>ReportNavigator</name>
    <message>
        <source>%1 (продолжение)</source>
        <translation>%1 (continued)</translation>
    </message>
</context>
<context>
    <name>ReportSection</name>
    <message>
        <source>Общий объем:</source>
        <translation>Total volume:</translation>
    </message>
    <message>
        <source>устарело — расчёт не выполнен</source>
        <translation>outdated — calculation failed</translation>
    </message>
    <message>
        <source>устарело — нажмите «Рассчитать»</source>
        <translation>outdated — press Calculate</translation>
    </message>
    <message>
        <source>%1 — что нужно серверу</source>
        <translation>%1 — what the server needs</translation>
    </message>
    <message>
        <source>Диск сервера: %1</source>
        <translation>Server disk: %1</translation>
    </message>
    <message>
        <source>ОЗУ сервера: %1</source>
        <translation>Server RAM: %1</translation>
    </message>
    <message>
        <source>Общий объем: %1</source>
        <translation>Total volume: %1</translation>
    </message>
    <message>
        <source>Диск сервера для базы данных %1: %2</source>
        <translation>Server disk for the %1 database: %2</translation>
    </message>
    <message>
        <source>ОЗУ сервера для базы данных %1: %2</source>
        <translation>Server RAM for the %1 database: %2</translation>
    </message>
    <message>
        <source>«Общий объем» — итог расчёта %1, а не диск и не ОЗУ. %2</source>
        <translation>“Total volume” is the %1 calculation’s total, neither the disk nor the RAM. %2</translation>
    </message>
    <message>
        <source>Диск и ОЗУ — то, что нужно серверу; размеры в двоичных МБ, округлены вверх до сотых.</source>
        <translation>Disk and RAM are what the server needs; sizes in binary MB, rounded up to hundredths.</translation>
    </message>
    <message>
        <source>Исправьте отмеченные поля (%1)</source>
        <translation>Fix the marked fields (%1)</translation>
    </message>
    <message>
        <source>Расчёт не выполнен: %1</source>
        <translation>Not calculated: %1</translation>
    </message>
    <message>
        <source>Результат расчёта</source>
        <translation>Calculation result</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Размер секции ключей 
</source>
        <translation>Key section size 
</translation>
    </message>
    <message>
        <source>4X Формат</source>
        <translation>4X Format</translation>
    </message>
    <message>
        <source>Средний размер идентификатора 
(AvgItemIdSize)</source>
        <translation>Average identifier size
(AvgItemIdSize)</translation>
    </message>
    <message>
        <source>3X Формат</source>
        <translation>3X Format</translation>
    </message>
    <message>
        <source>Отчеты</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>Коэффициент UTF-8 для 
сигналов типа string</source>
        <translation>UTF-8 coefficient for
string type signals</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1 по каждому типу данных - байт:&lt;/b&gt;</source>
        <translation>&lt;b&gt;%1 for each data type - bytes:&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Путь сохранения 
отчетов:</source>
        <translation>Reports Save Path:</translation>
    </message>
    <message>
        <source>Ошибка при установлении пути к </source>
        <translation>Failed to set path to </translation>
    </message>
    <message>
        <source>Выберите папку для сохранения отчетов</source>
        <translation>Select a folder to save the reports to</translation>
    </message>
    <message>
        <source>Подтверждение сохранения</source>
        <translation>Confirmation of saving</translation>
    </message>
    <message>
        <source>Вы уверены, что хотите сохранить изменения?</source>
        <translation>Are you sure you want to save the changes?</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Ошибка сохранения настроек</source>
        <translation>Settings not saved</translation>
    </message>
    <message>
        <source>Не удалось сохранить настройки в файл:
%1</source>
        <translation>The settings could not be saved to the file:
%1</translation>
    </message>
    <message>
        <source>Причина: %1.</source>
        <translation>Reason: %1.</translation>
    </message>
    <message>
        <source>Каталог отчетов</source>
        <translation>Reports folder</translation>
    </message>
    <message>
        <source>В этот каталог нельзя сохранять отчеты:
%1</source>
        <translation>Reports cannot be saved to this folder:
%1</translation>
    </message>
    <message>
        <source>Сделать настройками по умолчанию</source>
        <translation>Make these the defaults</translation>
    </message>
    <message>
        <source>Настройки проекта «%1» — отличаются от настроек программы</source>
        <translation>Settings of the project “%1” — they differ from the program’s settings</translation>
    </message>
    <message>
        <source>Настройки проекта «%1»</source>
        <translation>Settings of the project “%1”</translation>
    </message>
    <message>
        <source>Здесь настройки открытого проекта; они отличаются от настроек программы, с которыми начинаются новые проекты.</source>
        <translation>These are the settings of the open project; they differ from the program’s settings, which new projects start with.</translation>
    </message>
    <message>
        <source>Здесь настройки открытого проекта; они совпадают с настройками программы.</source>
        <translation>These are the settings of the open project; they are the same as the program’s settings.</translation>
    </message>
    <message>
        <source>Раздел настроек</source>
        <translation>Settings section</translation>
    </message>
    <message>
        <source>%1, %2, байт</source>
        <translation>%1, %2, bytes</translation>
    </message>
    <message>
        <source>Путь сохранения отчетов</source>
        <translation>Reports save path</translation>
    </message>
</context>
<context>
    <name>SettingsFileGuard</name>
    <message>
        <source>Файл настроек больше %1 МБ, а настройки программы занимают несколько сотен байт: файл отложен как повреждённый (%2), программа работает с настройками по умолчанию.</source>
        <translation>The settings file is larger than %1 MB, while the program’s settings take a few hundred bytes: the file was set aside as damaged (%2), and the program runs on the default settings.</translation>
    </message>
</context>
<context>
    <name>SettingsManager</name>
    <message>
        <source>Ошибка при создании каталога отчетов: </source>
        <translation>Failed to create reports directory: </translation>
    </message>
    <message>
        <source>Каталог отчетов недоступен для записи: </source>
        <translation>Reports directory is not writable: </translation>
    </message>
    <message>
        <source>файл не удалось записать</source>
        <translation>the file could not be written</translation>
    </message>
</context>
<context>
    <name>SignalImportDialog</name>
    <message>
        <source>Сигнал (тег):</source>
        <translation>Signal (tag):</translation>
    </message>
    <message>
        <source>Источник:</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>Тип данных:</source>
        <translation>Data type:</translation>
    </message>
    <message>
        <source>Частота, записей/сек:</source>
        <translation>Rate, records/sec:</translation>
    </message>
    <message>
        <source>Период:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Длина строки:</source>
        <translation>String length:</translation>
    </message>
    <message>
        <source>Импорт списка сигналов</source>
        <translation>Import signal list</translation>
    </message>
    <message>
        <source>Выберите файл списка сигналов: CSV (разделители , ; табуляция |) или книгу XLSX.</source>
        <translation>Choose a signal list file: CSV (delimiters , ; tab |) or an XLSX workbook.</translation>
    </message>
    <message>
        <source>Файл списка сигналов: CSV, TXT или XLSX</source>
        <translation>The signal list file: CSV, TXT or XLSX</translation>
    </message>
    <message>
        <source>Выбрать…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>Выбрать файл списка сигналов</source>
        <translation>Choose the signal list file</translation>
    </message>
    <message>
        <source>Лист книги XLSX, из которого читается список</source>
        <translation>The sheet of the XLSX workbook the list is read from</translation>
    </message>
    <message>
        <source>Кодировка текстового файла; «Автоматически» узнаёт UTF-8, UTF-16 и Windows-1251</source>
        <translation>The text file&apos;s encoding; &quot;Automatic&quot; recognises UTF-8, UTF-16 and Windows-1251</translation>
    </message>
    <message>
        <source>Автоматически</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Разделитель столбцов текстового файла</source>
        <translation>The column delimiter of the text file</translation>
    </message>
    <message>
        <source>Запятая ,</source>
        <translation>Comma ,</translation>
    </message>
    <message>
        <source>Точка с запятой ;</source>
        <translation>Semicolon ;</translation>
    </message>
    <message>
        <source>Табуляция</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Черта |</source>
        <translation>Bar |</translation>
    </message>
    <message>
        <source>Формат, источники которого создаются из списка</source>
        <translation>The format whose sources the list makes</translation>
    </message>
    <message>
        <source>Заменить источники</source>
        <translation>Replace sources</translation>
    </message>
    <message>
        <source>Источники списка займут место источников вкладки</source>
        <translation>The list&apos;s sources take the place of the tab&apos;s sources</translation>
    </message>
    <message>
        <source>Добавить к источникам</source>
        <translation>Add to sources</translation>
    </message>
    <message>
        <source>Источники списка встанут после источников вкладки, с номерами после наибольшего</source>
        <translation>The list&apos;s sources come after the tab&apos;s sources, numbered after the highest</translation>
    </message>
    <message>
        <source>Файл:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>Лист:</source>
        <translation>Sheet:</translation>
    </message>
    <message>
        <source>Кодировка:</source>
        <translation>Encoding:</translation>
    </message>
    <message>
        <source>Разделитель:</source>
        <translation>Delimiter:</translation>
    </message>
    <message>
        <source>Формат:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Столбцы</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>Столбец поля «%1»: найденный по заголовку, выбранный или никакой</source>
        <translation>The column of the field &quot;%1&quot;: found by its header, chosen, or none</translation>
    </message>
    <message>
        <source>Типы данных</source>
        <translation>Data types</translation>
    </message>
    <message>
        <source>Типы данных списка и строки программы, в которые они попадают; нераспознанные типы пропускаются, пока для них не выбрана строка</source>
        <translation>The list&apos;s data types and the program&apos;s rows they go to; unrecognised types are skipped until a row is chosen for them</translation>
    </message>
    <message>
        <source>Тип в списке</source>
        <translation>Type in the list</translation>
    </message>
    <message>
        <source>Строк</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>Строка программы</source>
        <translation>Program row</translation>
    </message>
    <message>
        <source>Первые строки файла</source>
        <translation>First rows of the file</translation>
    </message>
    <message>
        <source>Начало файла как оно есть; строка заголовков выделена</source>
        <translation>The start of the file as it is; the header row in bold</translation>
    </message>
    <message>
        <source>Источники, которые будут созданы</source>
        <translation>Sources to be made</translation>
    </message>
    <message>
        <source>Источники из списка: номер, имя, число сигналов и записей в секунду</source>
        <translation>The list&apos;s sources: number, name, signals and records per second</translation>
    </message>
    <message>
        <source>Номер</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Сигналов</source>
        <translation>Signals</translation>
    </message>
    <message>
        <source>Записей/сек</source>
        <translation>Records/sec</translation>
    </message>
    <message>
        <source>например 1, 0.5 или 500 мс</source>
        <translation>e.g. 1, 0.5 or 500 ms</translation>
    </message>
    <message>
        <source>Частота строк без частоты и периода: записей в секунду (2, 0.5) или период с единицей (500 мс, 10 с, 1 ч)</source>
        <translation>The rate of rows with neither rate nor period: records per second (2, 0.5) or a period with its unit (500 ms, 10 s, 1 h)</translation>
    </message>
    <message>
        <source>Чтение списка</source>
        <translation>Reading the list</translation>
    </message>
    <message>
        <source>Прервать чтение</source>
        <translation>Stop reading</translation>
    </message>
    <message>
        <source>Прервать чтение списка; ничего не изменится</source>
        <translation>Stop reading the list; nothing changes</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Источники, сигналы, пропущенные строки с номерами и причинами; текст можно копировать</source>
        <translation>Sources, signals, skipped rows with their lines and reasons; the text can be copied</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Скопировать итог в буфер обмена</source>
        <translation>Copy the summary to the clipboard</translation>
    </message>
    <message>
        <source>Импортировать</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Закрыть окно импорта</source>
        <translation>Close the import window</translation>
    </message>
    <message>
        <source>Список сигналов</source>
        <translation>Signal list</translation>
    </message>
    <message>
        <source>Списки сигналов (*.csv *.txt *.tsv *.xlsx);;Все файлы (*)</source>
        <translation>Signal lists (*.csv *.txt *.tsv *.xlsx);;All files (*)</translation>
    </message>
    <message>
        <source>Автоматически: «%1»</source>
        <translation>Automatic: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Нет столбца</source>
        <translation>No column</translation>
    </message>
    <message>
        <source>Чтение списка…</source>
        <translation>Reading the list…</translation>
    </message>
    <message>
        <source>Чтение списка прервано; ничего не изменено.</source>
        <translation>Reading the list was stopped; nothing was changed.</translation>
    </message>
    <message>
        <source>Строка программы для типа «%1»</source>
        <translation>The program row for the type &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Неоднозначен: выберите</source>
        <translation>Ambiguous: choose</translation>
    </message>
    <message>
        <source>Не распознан: пропуск</source>
        <translation>Unrecognised: skipped</translation>
    </message>
    <message>
        <source>Не импортировать</source>
        <translation>Do not import</translation>
    </message>
    <message>
        <source>Частота «%1» не распознана: введите записей в секунду (2, 0.5) или период с единицей (500 мс, 10 с, 1 ч).</source>
        <translation>The rate &quot;%1&quot; is not recognised: enter records per second (2, 0.5) or a period with its unit (500 ms, 10 s, 1 h).</translation>
    </message>
    <message>
        <source>Строк без частоты и периода: %1. Их частота:</source>
        <translation>Rows with neither rate nor period: %1. Their rate:</translation>
    </message>
    <message>
        <source>Импорт выполнен.</source>
        <translation>Import done.</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Записать источники списка во вкладку формата</source>
        <translation>Put the list&apos;s sources into the format&apos;s tab</translation>
    </message>
    <message>
        <source>импорт списка сигналов</source>
        <translation>signal list import</translation>
    </message>
</context>
<context>
    <name>SignalImportRunner</name>
    <message>
        <source>Проект не открыт (%1): %2</source>
        <translation>The project was not opened (%1): %2</translation>
    </message>
    <message>
        <source>Список сигналов не прочитан (%1): %2</source>
        <translation>The signal list was not read (%1): %2</translation>
    </message>
    <message>
        <source>Проект не записан (%1): %2</source>
        <translation>The project was not written (%1): %2</translation>
    </message>
    <message>
        <source>Проект записан: %1</source>
        <translation>Project written: %1</translation>
    </message>
</context>
<context>
    <name>SignalList</name>
    <message>
        <source> и ещё %1</source>
        <translation> and %1 more</translation>
    </message>
</context>
<context>
    <name>SignalListBuilder</name>
    <message>
        <source>Столбец «%1» (частота) отформатирован как время или дата (строка %2), а частота — число записей в секунду: измените формат ячеек или выберите другой столбец.</source>
        <translation>The column “%1” (rate) is formatted as a time or a date (line %2), but a rate is a number of records per second: change the cells’ format or choose another column.</translation>
    </message>
    <message>
        <source>частота «%1» не распознана: нужно положительное число записей в секунду</source>
        <translation>the rate “%1” is not understood: a positive number of records per second is needed</translation>
    </message>
    <message>
        <source>Столбец «%1» (период) отформатирован как дата (строка %2), а не как время или длительность: измените формат ячеек или укажите период числом с единицей.</source>
        <translation>The column “%1” (period) is formatted as a date (line %2), not as a time or a duration: change the cells’ format or give the period as a number with a unit.</translation>
    </message>
    <message>
        <source>период «%1» не распознан: нужно положительное число секунд или число с единицей (мс, с, мин, ч, сут)</source>
        <translation>the period “%1” is not understood: a positive number of seconds or a number with a unit (ms, s, min, h, d) is needed</translation>
    </message>
    <message>
        <source>нет имени сигнала</source>
        <translation>no signal name</translation>
    </message>
    <message>
        <source>тип данных не указан</source>
        <translation>no data type given</translation>
    </message>
    <message>
        <source>источник не указан</source>
        <translation>no source given</translation>
    </message>
    <message>
        <source>длина строки «%1» не распознана: нужно целое число символов</source>
        <translation>the string length “%1” is not understood: a whole number of characters is needed</translation>
    </message>
</context>
<context>
    <name>SignalListImport</name>
    <message>
        <source>Чтение списка прервано.</source>
        <translation>Reading the list was cancelled.</translation>
    </message>
    <message>
        <source>В списке нет ни одного сигнала, который можно импортировать.</source>
        <translation>The list has no signal that can be imported.</translation>
    </message>
    <message>
        <source>Строк без частоты и периода: %1 (строки %2). Укажите частоту для них.</source>
        <translation>Rows with neither rate nor period: %1 (lines %2). Give a rate for them.</translation>
    </message>
    <message>
        <source>Частота для строк без частоты должна быть больше нуля.</source>
        <translation>The rate for rows without one must be greater than zero.</translation>
    </message>
    <message>
        <source>Источников на вкладке: %1, в списке: %2; вместе их больше допустимых %3. Замените источники вкладки или сократите список.</source>
        <translation>Sources on the tab: %1, in the list: %2; together they are more than the %3 allowed. Replace the tab’s sources or shorten the list.</translation>
    </message>
    <message>
        <source>Источников в списке: %1, а допустимо не больше %2.</source>
        <translation>Sources in the list: %1, but at most %2 are allowed.</translation>
    </message>
    <message>
        <source>Номера источников вышли бы за %1.</source>
        <translation>The source numbers would leave %1.</translation>
    </message>
    <message>
        <source>источник %1</source>
        <translation>source %1</translation>
    </message>
    <message>
        <source>источник %1 «%2»</source>
        <translation>source %1 “%2”</translation>
    </message>
    <message>
        <source>%1, %2: сигналов %3, а допустимо %4.</source>
        <translation>%1, %2: %3 signals, but %4 are allowed.</translation>
    </message>
    <message>
        <source>%1, %2: частота %3 записей/сек вне допустимого диапазона %4.</source>
        <translation>%1, %2: the rate of %3 records/s is outside the allowed range %4.</translation>
    </message>
    <message>
        <source>%1, %2: средняя длина строки %3 вне допустимого диапазона %4.</source>
        <translation>%1, %2: the mean string length %3 is outside the allowed range %4.</translation>
    </message>
    <message>
        <source>Файл %1, лист «%2».</source>
        <translation>File %1, sheet “%2”.</translation>
    </message>
    <message>
        <source>Файл %1.</source>
        <translation>File %1.</translation>
    </message>
    <message>
        <source>Источников: %1, сигналов: %2, записей/сек: %3.</source>
        <translation>Sources: %1, signals: %2, records/s: %3.</translation>
    </message>
    <message>
        <source>  %1: сигналов %2, записей/сек %3.</source>
        <translation>  %1: signals %2, records/s %3.</translation>
    </message>
    <message>
        <source>Строк без частоты и периода: %1 (строки %2), для них взята частота %3 записей/сек.</source>
        <translation>Rows with neither rate nor period: %1 (lines %2); they take the rate of %3 records/s.</translation>
    </message>
    <message>
        <source>Пропущено строк: %1.</source>
        <translation>Rows skipped: %1.</translation>
    </message>
    <message>
        <source>  строка %1: %2</source>
        <translation>  line %1: %2</translation>
    </message>
    <message>
        <source>  … и ещё %1.</source>
        <translation>  … and %1 more.</translation>
    </message>
    <message>
        <source>Импорт отклонён, ничего не изменено:</source>
        <translation>The import is refused, nothing was changed:</translation>
    </message>
</context>
<context>
    <name>SignalListReader</name>
    <message>
        <source>Файл не найден.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>Это не обычный файл (папка, канал или устройство).</source>
        <translation>This is no regular file (a folder, a pipe or a device).</translation>
    </message>
    <message>
        <source>Файл не открывается: %1.</source>
        <translation>The file cannot be opened: %1.</translation>
    </message>
    <message>
        <source>Это книга старого формата XLS: сохраните её как XLSX или CSV.</source>
        <translation>This is a workbook in the old XLS format: save it as XLSX or CSV.</translation>
    </message>
</context>
<context>
    <name>SizingSummary</name>
    <message>
        <source>Сумма результатов источников: база данных (DatabaseSizeEstimation, уже со служебными файлами), ещё раз служебные файлы (ServiceSizeEstimation) и Vmax — это не диск и не ОЗУ.</source>
        <translation>The sum of the sources&apos; results: the database (DatabaseSizeEstimation, service files included), the service files once more (ServiceSizeEstimation) and Vmax; it is neither the disk nor the RAM.</translation>
    </message>
    <message>
        <source>Сумма разделов и служебных данных источников (РАР + РХДАР + РФОИ + РСДАО): это диск; ОЗУ в него не входит.</source>
        <translation>The sum of the sources&apos; partitions and service data (PAR + PHDAR + RFOI + RSDAO): this is the disk; RAM is not included.</translation>
    </message>
    <message>
        <source>Vmax всех источников и кэш max_size один раз на базу данных.</source>
        <translation>Vmax of all sources and the max_size cache once per database.</translation>
    </message>
    <message>
        <source>Кэш рабочего множества (workset_cache_limit) всех источников.</source>
        <translation>The working-set cache (workset_cache_limit) of all sources.</translation>
    </message>
    <message>
        <source>DatabaseSizeEstimation всех источников: данные и служебные файлы базы данных.</source>
        <translation>DatabaseSizeEstimation of all sources: the database&apos;s data and service files.</translation>
    </message>
    <message>
        <source>ОРБД всех источников: хранимые и служебные данные (РХД + РСД).</source>
        <translation>ORBD of all sources: stored and service data (RHD + RSD).</translation>
    </message>
</context>
<context>
    <name>SourceConfig</name>
    <message>
        <source>Отрицательные или нулевые значения недопустимы</source>
        <translation>Negative or zero values are not allowed</translation>
    </message>
</context>
<context>
    <name>SourceCopyAction</name>
    <message>
        <source>число сигналов %1</source>
        <translation>signal count of %1</translation>
    </message>
    <message>
        <source>частота %1</source>
        <translation>frequency of %1</translation>
    </message>
    <message>
        <source>длина строки %1</source>
        <translation>string length of %1</translation>
    </message>
    <message>
        <source>частота алармов</source>
        <translation>alarm frequency</translation>
    </message>
    <message>
        <source>размер аларма</source>
        <translation>alarm size</translation>
    </message>
    <message>
        <source>Источник %1, %2: %3 → %4</source>
        <translation>Source %1, %2: %3 → %4</translation>
    </message>
    <message>
        <source>Копирование источников</source>
        <translation>Copying sources</translation>
    </message>
    <message>
        <source>Заменить источники вкладки %1 источниками вкладки %2 (%3)?</source>
        <translation>Replace the sources of the %1 tab with the sources of the %2 tab (%3)?</translation>
    </message>
    <message>
        <source>Копируются типы данных и алармы. Параметры базы данных вкладки остаются прежними; кратность резервирования 3X становится 1.</source>
        <translation>The data types and alarms are copied. The tab&apos;s database parameters stay as they are; the 3X redundancy factor becomes 1.</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Скопировано источников: %1.</source>
        <translation>Sources copied: %1.</translation>
    </message>
    <message>
        <source>Значения вне допустимых диапазонов вкладки %1 приведены к границам:
%2</source>
        <translation>Values outside the ranges of the %1 tab were brought to the nearest limit:
%2</translation>
    </message>
    <message>
        <source>Ок</source>
        <translation>Ok</translation>
    </message>
</context>
<context>
    <name>SourceOverview</name>
    <message>
        <source>Обзор источников, %1</source>
        <translation>Sources overview, %1</translation>
    </message>
    <message>
        <source>Диск и ОЗУ — по последнему расчёту; входные данные с тех пор изменены.</source>
        <translation>Disk and RAM are from the last run; the inputs have changed since.</translation>
    </message>
    <message>
        <source>Диск и ОЗУ — по последнему расчёту.</source>
        <translation>Disk and RAM are from the last run.</translation>
    </message>
    <message>
        <source>Диск и ОЗУ появятся после расчёта.</source>
        <translation>Disk and RAM appear after a run.</translation>
    </message>
    <message>
        <source>Щелчок по заголовку сортирует; двойной щелчок или Enter открывает источник</source>
        <translation>Click a heading to sort; double-click or Enter opens the source</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Номер</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Сигналов</source>
        <translation>Signals</translation>
    </message>
    <message>
        <source>Записей/с</source>
        <translation>Records/s</translation>
    </message>
    <message>
        <source>Диск</source>
        <translation>Disk</translation>
    </message>
    <message>
        <source>ОЗУ</source>
        <translation>RAM</translation>
    </message>
    <message>
        <source>Доля диска, %</source>
        <translation>Share of disk, %</translation>
    </message>
</context>
<context>
    <name>TooltipsManager</name>
    <message>
        <source>Название типа данных</source>
        <translation>&lt;b&gt;Data type name&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Количество отдельных тегов этого типа данных</source>
        <translation>&lt;b&gt;Number of tags&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Number of individual tags of this data type.</translation>
    </message>
    <message>
        <source>Количество записей этого типа данных в секунду</source>
        <translation>&lt;b&gt;Recording frequency,&amp;nbsp;records/sec&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Number of records per second when this data type is recorded.</translation>
    </message>
    <message>
        <source>Среднее количество символов в строке</source>
        <translation>&lt;b&gt;Average&amp;nbsp;string&amp;nbsp;length,&amp;nbsp;bytes&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Average number of characters in the string.</translation>
    </message>
    <message>
        <source>Выполнить расчёт объёма памяти для активной вкладки</source>
        <translation>Calculate memory volume for the active tab</translation>
    </message>
    <message>
        <source>Создать подробный PDF-отчёт с результатами расчётов</source>
        <translation>Create a detailed PDF report with calculation results</translation>
    </message>
    <message>
        <source>Открыть настройки для конфигурации параметров</source>
        <translation>Open settings to configure parameters</translation>
    </message>
    <message>
        <source>Открыть документацию</source>
        <translation>Open documentation</translation>
    </message>
    <message>
        <source>Добавить новый источник данных</source>
        <translation>Add a new data source</translation>
    </message>
    <message>
        <source>Удалить текущий источник данных</source>
        <translation>Remove the current data source</translation>
    </message>
    <message>
        <source>Удалить все источники, кроме первого</source>
        <translation>Remove all sources except the first one</translation>
    </message>
    <message>
        <source>Перейти к предыдущему источнику</source>
        <translation>Navigate to the previous source</translation>
    </message>
    <message>
        <source>Перейти к следующему источнику</source>
        <translation>Navigate to the next source</translation>
    </message>
    <message>
        <source>Применить изменения и закрыть диалог</source>
        <translation>Apply changes and close dialog</translation>
    </message>
    <message>
        <source>Закрыть диалог без применения изменений</source>
        <translation>Close dialog without applying changes</translation>
    </message>
    <message>
        <source>Вернуться к значениям по умолчанию</source>
        <translation>Reset to default values</translation>
    </message>
    <message>
        <source>Сменить язык интерфейса</source>
        <translation>Switch interface language</translation>
    </message>
    <message>
        <source>Выбрать папку для сохранения отчёта</source>
        <translation>Choose folder for report</translation>
    </message>
    <message>
        <source>&lt;b&gt;История&amp;nbsp;событий&lt;/b&gt;&lt;br&gt;☑:&amp;nbsp;Учитывать&amp;nbsp;сохранение&amp;nbsp;истории&amp;nbsp;событий.&lt;br&gt;☐:&amp;nbsp;Не&amp;nbsp;учитывать&amp;nbsp;сохранение&amp;nbsp;истории&amp;nbsp;событий.</source>
        <translation>&lt;b&gt;Event history&lt;/b&gt;&lt;br&gt;&lt;br&gt;
☑: Consider saving event history.&lt;br&gt;
☐: Do not consider saving event history.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Средняя&amp;nbsp;частота&amp;nbsp;алармов,&amp;nbsp;записей/сек&lt;/b&gt;&lt;br&gt;Среднее&amp;nbsp;количество&amp;nbsp;событий,&amp;nbsp;сохраняемых&amp;nbsp;в&amp;nbsp;секунду.</source>
        <translation>&lt;b&gt;Average&amp;nbsp;alarm&amp;nbsp;frequency,&amp;nbsp;records/sec&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Average number of events saved per second.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Средний&amp;nbsp;размер&amp;nbsp;аларма,&amp;nbsp;байт&lt;/b&gt;&lt;br&gt;Средний&amp;nbsp;объём&amp;nbsp;данных,&amp;nbsp;сохраняемых&amp;nbsp;для&amp;nbsp;события.</source>
        <translation>&lt;b&gt;Average&amp;nbsp;alarm&amp;nbsp;size,&amp;nbsp;bytes&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Average volume of data saved for an event.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Размер&amp;nbsp;блока&amp;nbsp;накопленных&amp;nbsp;в&amp;nbsp;ОЗУ&amp;nbsp;данных&amp;nbsp;для&amp;nbsp;запуска&lt;/b&gt;&lt;br&gt;&lt;b&gt;операции&amp;nbsp;сохранения&amp;nbsp;на&amp;nbsp;диск&amp;nbsp;(chunk_size),&amp;nbsp;МБ&lt;/b&gt;&lt;br&gt;&lt;br&gt;Задаётся&amp;nbsp;в&amp;nbsp;файле&amp;nbsp;local.jsonc&amp;nbsp;параметр&amp;nbsp;chunk_size.&lt;br&gt;Значение по умолчанию: 128.</source>
        <translation>&lt;b&gt;Size of data block accumulated in RAM&lt;br&gt;
for&amp;nbsp;disk&amp;nbsp;write&amp;nbsp;operation&amp;nbsp;(chunk_size),&amp;nbsp;MB&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Specified in local.jsonc file as chunk_size parameter.&lt;br&gt;
Default value: 128.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Максимальная&amp;nbsp;глубина&amp;nbsp;хранения&amp;nbsp;данных&lt;br&gt;в&amp;nbsp;БД&amp;nbsp;до&amp;nbsp;удаления&amp;nbsp;(StorageDepth),&amp;nbsp;суток&lt;/b&gt;&lt;br&gt;&lt;br&gt;Не&amp;nbsp;меньше&amp;nbsp;глубины&amp;nbsp;активного&amp;nbsp;хранения&amp;nbsp;(3&amp;nbsp;суток).&lt;br&gt;Задаётся&amp;nbsp;в&amp;nbsp;файле&amp;nbsp;local.jsonc&amp;nbsp;параметр&amp;nbsp;max_depth.&lt;br&gt;Значение по умолчанию: 1000.</source>
        <translation>&lt;b&gt;Maximum data storage depth in database&lt;br&gt;
before deletion (StorageDepth), days&lt;/b&gt;&lt;br&gt;&lt;br&gt;
At&amp;nbsp;least&amp;nbsp;the&amp;nbsp;active&amp;nbsp;storage&amp;nbsp;depth&amp;nbsp;(3&amp;nbsp;days).&lt;br&gt;
Specified in local.jsonc file as max_depth parameter.&lt;br&gt;
Default value: 1000.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Примерный интервал между записями.&lt;/b&gt;&lt;br&gt;&lt;br&gt;Общее&amp;nbsp;сокращение&amp;nbsp;служебной&amp;nbsp;и&amp;nbsp;индексной&amp;nbsp;информации,&lt;br&gt;в&amp;nbsp;зависимости&amp;nbsp;от&amp;nbsp;частоты&amp;nbsp;сохранения,&amp;nbsp;байт:&lt;br&gt;• &amp;lt; ~250мс: на 17 байт&lt;br&gt;• &amp;lt; ~1мин: на 16 байт&lt;br&gt;• &amp;lt; ~4.5ч: на 15 байт&lt;br&gt;• &amp;gt; ~4.5ч: на 14 байт</source>
        <translation>&lt;b&gt;Approximate interval between records.&lt;/b&gt;&lt;br&gt;&lt;br&gt;&quot;
Total reduction of service and index information,&lt;br&gt;
depending on save frequency, bytes:&lt;br&gt;
• &amp;lt; ~250ms: 17 bytes&lt;br&gt;
• &amp;lt; ~1min: 16 bytes&lt;br&gt;
• &amp;lt; ~4.5h: 15 bytes&lt;br&gt;
• &amp;gt; ~4.5h: 14 bytes</translation>
    </message>
    <message>
        <source>&lt;b&gt;Максимальный&amp;nbsp;размер&amp;nbsp;кэша&amp;nbsp;(max_size),&amp;nbsp;МБ&lt;/b&gt;&lt;br&gt;&lt;br&gt;Задаётся&amp;nbsp;в&amp;nbsp;файле&amp;nbsp;local.jsonc&amp;nbsp;параметр&amp;nbsp;max_size.&lt;br&gt;Значение по умолчанию: 128.</source>
        <translation>&lt;b&gt;Maximum&amp;nbsp;cache&amp;nbsp;size&amp;nbsp;(max_size),&amp;nbsp;MB&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Specified in local.jsonc file as max_size parameter.&lt;br&gt;
Default value: 128.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Частота&amp;nbsp;записи&amp;nbsp;(общая),&amp;nbsp;записей/сек&lt;/b&gt;&lt;br&gt;&lt;br&gt;Общее количество записей всех сигналов.</source>
        <translation>&lt;b&gt;Recording frequency (total), records/sec&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Total number of records from all signals.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Размер&amp;nbsp;секции&amp;nbsp;ключей&lt;/b&gt;&lt;br&gt;&lt;br&gt;Количество&amp;nbsp;сигналов&amp;nbsp;в&amp;nbsp;секции&amp;nbsp;ключей.</source>
        <translation>&lt;b&gt;Key section size&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Number of signals in the key section.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Размер&amp;nbsp;тела&amp;nbsp;записи,&amp;nbsp;байт&lt;/b&gt;</source>
        <translation>&lt;b&gt;Record&amp;nbsp;body&amp;nbsp;size,&amp;nbsp;bytes&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Максимальная&amp;nbsp;глубина&amp;nbsp;хранения&amp;nbsp;данных&lt;br&gt;в&amp;nbsp;БД&amp;nbsp;до&amp;nbsp;удаления&amp;nbsp;(StorageDepth),&amp;nbsp;суток&lt;/b&gt;&lt;br&gt;&lt;br&gt;Должно&amp;nbsp;быть&amp;nbsp;больше&amp;nbsp;или&amp;nbsp;равно&lt;br&gt;значения&amp;nbsp;ActiveStorageDepth.&lt;br&gt;Задаётся&amp;nbsp;в&amp;nbsp;файле&amp;nbsp;local.jsonc&amp;nbsp;параметр&amp;nbsp;storage_depth.&lt;br&gt;Значение по умолчанию: 1000.</source>
        <translation>&lt;b&gt;Maximum data storage depth in database&lt;br&gt;
before deletion (StorageDepth), days&lt;/b&gt;&lt;br&gt;&lt;br&gt;
It must be greater than or equal to&lt;br&gt;
the value of ActiveStorageDepth.&lt;br&gt;
Specified in local.jsonc file as storage_depth parameter.&lt;br&gt;
Default value: 1000.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Длительность&amp;nbsp;хранения&amp;nbsp;данных&lt;br&gt;в&amp;nbsp;активной&amp;nbsp;области&amp;nbsp;(ActiveStorageDepth),&amp;nbsp;суток&lt;/b&gt;&lt;br&gt;&lt;br&gt;Задаётся&amp;nbsp;в&amp;nbsp;файле&amp;nbsp;local.jsonc&amp;nbsp;параметр&amp;nbsp;active_storage_depth.&lt;br&gt;Минимальное значение: 1. Значение по умолчанию: 3.</source>
        <translation>&lt;b&gt;Data storage duration&lt;br&gt;
in&amp;nbsp;active&amp;nbsp;area&amp;nbsp;(ActiveStorageDepth),&amp;nbsp;days&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Specified in local.jsonc file as active_storage_depth parameter.&lt;br&gt;
Minimum value: 1. Default value: 3.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Коэффициент&amp;nbsp;сжатия&amp;nbsp;данных&amp;nbsp;(CompressRatio)&lt;/b&gt;&lt;br&gt;&lt;br&gt;При значении 1.0 сжатие оттключено.</source>
        <translation>&lt;b&gt;Data&amp;nbsp;compression&amp;nbsp;ratio&amp;nbsp;(CompressRatio)&lt;/b&gt;&lt;br&gt;&lt;br&gt;
When set to 1.0, compression is disabled.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Множитель&amp;nbsp;резервирования&amp;nbsp;(RedundancyScaleFactor)&lt;/b&gt;&lt;br&gt;&lt;br&gt;• 1 - не резервируется&lt;br&gt;• 2 - 2-кратное резервирование&lt;br&gt;• 3 - 3-кратное резервирование и т.д.</source>
        <translation>&lt;b&gt;Source redundancy multiplier (RedundancyScaleFactor)&lt;/b&gt;&lt;br&gt;&lt;br&gt;
• 1 - no redundancy&lt;br&gt;
• 2 - 2x redundancy&lt;br&gt;
• 3 - 3x redundancy, etc.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Время&amp;nbsp;хранения&amp;nbsp;данных&amp;nbsp;без&amp;nbsp;сжатия&amp;nbsp;(T),&amp;nbsp;сек&lt;/b&gt;&lt;br&gt;&lt;br&gt;Используется&amp;nbsp;для&amp;nbsp;вычисления&amp;nbsp;объема&amp;nbsp;заполнения&amp;nbsp;дискового&lt;br&gt;пространства&amp;nbsp;за&amp;nbsp;период&amp;nbsp;времени&amp;nbsp;хранения&amp;nbsp;без&amp;nbsp;сжатия.</source>
        <translation>&lt;b&gt;Data&amp;nbsp;storage&amp;nbsp;time&amp;nbsp;without&amp;nbsp;compression&amp;nbsp;(T),&amp;nbsp;sec&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Used to calculate disk space usage&lt;br&gt;
over the storage period without compression.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Временной&amp;nbsp;интервал,&amp;nbsp;за&amp;nbsp;который&amp;nbsp;данные&amp;nbsp;накапливаются&lt;br&gt;в&amp;nbsp;файловой&amp;nbsp;очереди&amp;nbsp;(Duration),&amp;nbsp;сек&lt;/b&gt;&lt;br&gt;&lt;br&gt;Используется&amp;nbsp;для&amp;nbsp;оценки&amp;nbsp;объема&amp;nbsp;временного&amp;nbsp;хранилища&amp;nbsp;очереди&amp;nbsp;данных.</source>
        <translation>&lt;b&gt;Time&amp;nbsp;interval&amp;nbsp;during&amp;nbsp;which&amp;nbsp;data&amp;nbsp;accumulates&lt;br&gt;
in file queue (Duration),&amp;nbsp;sec&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Used to estimate temporary storage volume for data queue.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Размер идентификатора элемента (AvgItemIdSize), байт&lt;/b&gt;&lt;br&gt;&lt;br&gt;В случае с Sorvik.Server полный идентификатор каждого отдельного&lt;br&gt;элемента истории имеет фиксированный размер 40 байт.</source>
        <translation>&lt;b&gt;Element&amp;nbsp;identifier&amp;nbsp;size&amp;nbsp;(AvgItemIdSize),&amp;nbsp;bytes&lt;/b&gt;&lt;br&gt;&lt;br&gt;
In the case of Sorvik.Server, the complete identifier&lt;br&gt;
of each individual history element has a fixed size of 40 bytes.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Размер&amp;nbsp;отдельной&amp;nbsp;записи,&amp;nbsp;байт&lt;/b&gt;&lt;br&gt;&lt;br&gt;С&amp;nbsp;учетом&amp;nbsp;метки&amp;nbsp;времени.</source>
        <translation>&lt;b&gt;Individual&amp;nbsp;record&amp;nbsp;size,&amp;nbsp;bytes&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Including&amp;nbsp;timestamp&amp;nbsp;metadata.</translation>
    </message>
    <message>
        <source>Открыть план: диск и ОЗУ сервера, рост базы по дням, запас по ёмкости, сравнение 4X и 3X</source>
        <translation>Open the plan: server disk and RAM, database growth by day, headroom, 4X against 3X</translation>
    </message>
    <message>
        <source>Формат, для которого показаны источники, типы данных и запас</source>
        <translation>The format whose sources, data types and headroom are shown</translation>
    </message>
    <message>
        <source>Ёмкость диска, как она указана на оборудовании: в десятичных гигабайтах или терабайтах (1 ГБ = 10⁹ байт); 0 — не задана</source>
        <translation>Disk capacity as printed on the hardware, in decimal gigabytes or terabytes (1 GB = 10⁹ bytes); 0 means not given</translation>
    </message>
    <message>
        <source>Объём оперативной памяти сервера в десятичных гигабайтах или терабайтах (1 ГБ = 10⁹ байт); 0 — не задан</source>
        <translation>The server&apos;s RAM in decimal gigabytes or terabytes (1 GB = 10⁹ bytes); 0 means not given</translation>
    </message>
    <message>
        <source>Доля диска, которая должна оставаться свободной; база не должна занимать больше остального</source>
        <translation>Share of the disk to keep free; the database must not take more than the rest</translation>
    </message>
    <message>
        <source>Сохранить график текущей страницы в файл PNG</source>
        <translation>Save the current page&apos;s chart as a PNG file</translation>
    </message>
    <message>
        <source>Сохранить график текущей страницы в файл SVG</source>
        <translation>Save the current page&apos;s chart as an SVG file</translation>
    </message>
    <message>
        <source>Сохранить таблицу текущей страницы в файл CSV: с разделителем «,» и десятичной точкой или, для таблиц с русскими настройками, с разделителем «;» и десятичной запятой (выбирается в окне сохранения)</source>
        <translation>Save the current page&apos;s table as a CSV file: with a “,” separator and decimal points or, for spreadsheets with Russian settings, with a “;” separator and decimal commas (chosen in the save dialog)</translation>
    </message>
    <message>
        <source>Сохранить одностраничную сводку A4 в папку отчётов; существующий файл не заменяется</source>
        <translation>Save a one-page A4 summary into the reports folder; an existing file is never replaced</translation>
    </message>
    <message>
        <source>Скопировать цифры плана в буфер обмена как текст</source>
        <translation>Copy the plan&apos;s figures to the clipboard as text</translation>
    </message>
    <message>
        <source>Копировать источники из другого формата: заменить источники этой вкладки типами данных и алармами источников другой вкладки, чтобы сравнить 4X и 3X для одной установки</source>
        <translation>Copy sources from the other format: replace this tab&apos;s sources with the data types and alarms of the other tab&apos;s sources, to compare 4X and 3X for one installation</translation>
    </message>
    <message>
        <source>Закрыть окно плана</source>
        <translation>Close the plan window</translation>
    </message>
    <message>
        <source>Проект: новый (Ctrl+N), открыть (Ctrl+O), сохранить (Ctrl+S), сохранить как (Ctrl+Shift+S)</source>
        <translation>Project: new (Ctrl+N), open (Ctrl+O), save (Ctrl+S), save as (Ctrl+Shift+S)</translation>
    </message>
    <message>
        <source>Записать показанные настройки проекта в настройки программы: с ними начнутся новые проекты</source>
        <translation>Write the project settings shown into the program’s settings: new projects will start with them</translation>
    </message>
    <message>
        <source>&lt;b&gt;Коэффициент UTF-8, байт&lt;/b&gt;&lt;br&gt;&lt;br&gt;Строки&amp;nbsp;сохраняются&amp;nbsp;в&amp;nbsp;кодировке&amp;nbsp;UTF-8,&amp;nbsp;символ&amp;nbsp;занимает&amp;nbsp;1&amp;nbsp;…&amp;nbsp;4&amp;nbsp;байта:&lt;br&gt;• латинские символы, цифры – 1 байт&lt;br&gt;• кириллические символы – 2 байта&lt;br&gt;• китайские, японские и корейские иероглифы – 3 байта&lt;br&gt;• эмодзи – 4 байта.</source>
        <translation>&lt;b&gt;UTF-8 ratio,&amp;nbsp;bytes&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Strings are stored in UTF-8 encoding, so each character takes 1 … 4 bytes:&lt;br&gt;
• Latin characters, digits – 1 byte&lt;br&gt;
• Cyrillic characters – 2 bytes&lt;br&gt;
• Chinese, Japanese and Korean characters – 3 bytes&lt;br&gt;
• emoji – 4 bytes.</translation>
    </message>
    <message>
        <source>Название источника, например «КП-3 Насосная» (до 100 символов): показывается рядом с номером на вкладке, в отчёте, в плане и в выводе командной строки</source>
        <translation>The source&apos;s name, e.g. “CP-3 Pump house” (up to 100 characters): shown beside its number on the tab, in the report, in the plan and in the command line&apos;s output</translation>
    </message>
    <message>
        <source>Дублировать источник: копия показанного источника со следующим номером встаёт после него</source>
        <translation>Duplicate the source: a copy of the shown source with the next number is placed after it</translation>
    </message>
    <message>
        <source>Обзор источников: таблица всех источников вкладки с цифрами последнего расчёта; двойной щелчок или Enter открывает источник</source>
        <translation>Sources overview: a table of all the tab&apos;s sources with the figures of the last run; double-click or Enter opens a source</translation>
    </message>
    <message>
        <source>Справка: %1</source>
        <translation>Help: %1</translation>
    </message>
</context>
<context>
    <name>WhatIf</name>
    <message>
        <source>%1 содержит элементов: %2 (номера с 0 по %3)</source>
        <translation>%1 holds %2 elements (numbers 0 to %3)</translation>
    </message>
    <message>
        <source>в проекте нет формата %1</source>
        <translation>the project has no %1 format</translation>
    </message>
    <message>
        <source>«%1» — не путь к ключу проекта (пример: formats.4X.sources[0].dataTypes.bool.count)</source>
        <translation>&quot;%1&quot; is not the path of a project key (for example formats.4X.sources[0].dataTypes.bool.count)</translation>
    </message>
    <message>
        <source>ключ %1 описывает файл, а не проект, и не меняется</source>
        <translation>the key %1 describes the file, not the project, and cannot be changed</translation>
    </message>
    <message>
        <source>%1 — не список; номер в скобках здесь не нужен</source>
        <translation>%1 is not a list; no number in brackets belongs here</translation>
    </message>
    <message>
        <source>%1 — список: укажите номер элемента, например %1[0], или [*] для всех</source>
        <translation>%1 is a list: give the number of an element, for example %1[0], or [*] for all of them</translation>
    </message>
    <message>
        <source>ключа %1 нет в формате проекта</source>
        <translation>the project file format has no key %1</translation>
    </message>
    <message>
        <source>%1 — раздел, а не значение: укажите ключ внутри него</source>
        <translation>%1 is a section, not a value: name a key inside it</translation>
    </message>
</context>
<context>
    <name>XlsxWorkbook</name>
    <message>
        <source>Часть книги %1 не открывается (файл повреждён или зашифрован).</source>
        <translation>The workbook part %1 cannot be opened (the file is damaged or encrypted).</translation>
    </message>
    <message>
        <source>Часть книги %1 больше, чем указано в архиве: файл повреждён.</source>
        <translation>The workbook part %1 is larger than the archive declares: the file is damaged.</translation>
    </message>
    <message>
        <source>Часть книги %1 распаковывается в слишком большой объём: файл отклонён.</source>
        <translation>The workbook part %1 unpacks to too much data: the file is refused.</translation>
    </message>
    <message>
        <source>Часть книги %1 содержит объявление типа документа (DTD): такие файлы не читаются.</source>
        <translation>The workbook part %1 holds a document type declaration (DTD): such files are not read.</translation>
    </message>
    <message>
        <source>Часть книги %1 повреждена: %2 (строка %3).</source>
        <translation>The workbook part %1 is damaged: %2 (line %3).</translation>
    </message>
    <message>
        <source>Часть книги %1 обрывается раньше конца.</source>
        <translation>The workbook part %1 breaks off before its end.</translation>
    </message>
    <message>
        <source>Ячейка %1 в строке %2 листа повреждена.</source>
        <translation>The cell %1 in row %2 of the sheet is damaged.</translation>
    </message>
    <message>
        <source>Строка %1 листа шире %2 столбцов.</source>
        <translation>Row %1 of the sheet is wider than %2 columns.</translation>
    </message>
    <message>
        <source>Ячейка в строке %1 листа ссылается на строку %2, которой в книге нет.</source>
        <translation>A cell in row %1 of the sheet refers to the string %2, which the workbook does not have.</translation>
    </message>
    <message>
        <source>Файл не читается как книга XLSX: %1.</source>
        <translation>The file cannot be read as an XLSX workbook: %1.</translation>
    </message>
    <message>
        <source>В архиве слишком много частей (%1): файл отклонён.</source>
        <translation>The archive has too many parts (%1): the file is refused.</translation>
    </message>
    <message>
        <source>Книга XLSX повреждена: часть %1 не читается.</source>
        <translation>The XLSX workbook is damaged: part %1 cannot be read.</translation>
    </message>
    <message>
        <source>Часть архива %1 распаковывается в слишком большой объём: файл отклонён.</source>
        <translation>The archive part %1 unpacks to too much data: the file is refused.</translation>
    </message>
    <message>
        <source>Книга XLSX неполна: нет части %1.</source>
        <translation>The XLSX workbook is incomplete: the part %1 is missing.</translation>
    </message>
    <message>
        <source>В книге XLSX нет ни одного листа.</source>
        <translation>The XLSX workbook has no sheet.</translation>
    </message>
    <message>
        <source>Книга XLSX не открыта.</source>
        <translation>The XLSX workbook is not open.</translation>
    </message>
    <message>
        <source>В книге нет листа «%1». Листы: %2.</source>
        <translation>The workbook has no sheet “%1”. Sheets: %2.</translation>
    </message>
</context>
</TS>
