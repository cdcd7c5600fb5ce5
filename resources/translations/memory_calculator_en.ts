<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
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
        <source>LumetraCalculator: нет графического дисплея (не заданы DISPLAY и WAYLAND_DISPLAY). Запустите программу из графического сеанса рабочего стола или под xvfb-run: xvfb-run LumetraCalculator</source>
        <translation>LumetraCalculator: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set). Start the program from a desktop session or under xvfb-run: xvfb-run LumetraCalculator</translation>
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
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Файл справки не найден по пути: </source>
        <translation>Help file not found at path: </translation>
    </message>
    <message>
        <source>Не удалось открыть файл справки в браузере.</source>
        <translation>Failed to open help file in browser.</translation>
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
</context>
<context>
    <name>ProjectSession</name>
    <message>
        <source>Без названия</source>
        <translation>Untitled</translation>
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
        <source>ТБ</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>ГБ</source>
        <translation>GB</translation>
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
</context>
<context>
    <name>ReportSection</name>
    <message>
        <source>Общий объем:</source>
        <translation>Total volume:</translation>
    </message>
    <message>
        <source>МБ</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>ГБ</source>
        <translation>GB</translation>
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
</context>
<context>
    <name>SourceConfig</name>
    <message>
        <source>Отрицательные или нулевые значения недопустимы</source>
        <translation>Negative or zero values are not allowed</translation>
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
        <source>&lt;b&gt;Коэффициент UTF-8, байт&lt;/b&gt;&lt;br&gt;&lt;br&gt;Строки&amp;nbsp;сохраняются&amp;nbsp;в&amp;nbsp;кодировке&amp;nbsp;UTF-8:&lt;br&gt;• латинские символы, цифры – 1 байт&lt;br&gt;• кириллические символы – 2 байта.</source>
        <translation>&lt;b&gt;UTF-8 ratio,&amp;nbsp;bytes&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Strings are stored in UTF-8 encoding, so each character takes 1 or 2 bytes:&lt;br&gt;
• Latin characters, digits – 1 byte&lt;br&gt;
• Cyrillic characters – 2 bytes.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Открывать папку с отчётом&lt;/b&gt;&lt;br&gt;&lt;br&gt;После&amp;nbsp;сохранения&amp;nbsp;отчёта&amp;nbsp;автоматически&amp;nbsp;откроется&amp;nbsp;папка&lt;br&gt;в&amp;nbsp;файловом&amp;nbsp;менеджере,&amp;nbsp;где&amp;nbsp;расположен&amp;nbsp;сохранённый&amp;nbsp;файл.</source>
        <translation>&lt;b&gt;Open Report Folder&lt;/b&gt;&lt;br&gt;&lt;br&gt;
After&amp;nbsp;saving&amp;nbsp;the&amp;nbsp;report,&amp;nbsp;
the&amp;nbsp;folder&amp;nbsp;containing&amp;nbsp;the&amp;nbsp;saved&lt;br&gt;
file&amp;nbsp;will&amp;nbsp;automatically&amp;nbsp;open&amp;nbsp;in&amp;nbsp;the
&amp;nbsp;file&amp;nbsp;manager.</translation>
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
        <source>&lt;b&gt;Максимальная&amp;nbsp;глубина&amp;nbsp;хранения&amp;nbsp;данных&lt;br&gt;в&amp;nbsp;БД&amp;nbsp;до&amp;nbsp;удаления&amp;nbsp;(StorageDepth),&amp;nbsp;суток&lt;/b&gt;&lt;br&gt;&lt;br&gt;При значении 0 предел не используется.&lt;br&gt;Задаётся&amp;nbsp;в&amp;nbsp;файле&amp;nbsp;local.jsonc&amp;nbsp;параметр&amp;nbsp;max_depth.&lt;br&gt;Значение по умолчанию: 0.</source>
        <translation>&lt;b&gt;Maximum data storage depth in database&lt;br&gt;
before deletion (StorageDepth), days&lt;/b&gt;&lt;br&gt;&lt;br&gt;
When set to 0, the limit is not used.&lt;br&gt;
Specified in local.jsonc file as max_depth parameter.&lt;br&gt;
Default value: 0.</translation>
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
        <source>&lt;b&gt;Максимальная&amp;nbsp;глубина&amp;nbsp;хранения&amp;nbsp;данных&lt;br&gt;в&amp;nbsp;БД&amp;nbsp;до&amp;nbsp;удаления&amp;nbsp;(StorageDepth),&amp;nbsp;суток&lt;/b&gt;&lt;br&gt;&lt;br&gt;При значении 0 предел не используется.&lt;br&gt;Если&amp;nbsp;не&amp;nbsp;0,&amp;nbsp;то&amp;nbsp;должно&amp;nbsp;быть&amp;nbsp;больше&amp;nbsp;или&amp;nbsp;равно&lt;br&gt;значения&amp;nbsp;ActiveStorageDepth.&lt;br&gt;Задаётся&amp;nbsp;в&amp;nbsp;файле&amp;nbsp;local.jsonc&amp;nbsp;параметр&amp;nbsp;storage_depth.&lt;br&gt;Значение по умолчанию: 0.</source>
        <translation>&lt;b&gt;Maximum data storage depth in database&lt;br&gt;
before deletion (StorageDepth), days&lt;/b&gt;&lt;br&gt;&lt;br&gt;
When set to 0, the limit is not used.&lt;br&gt;
If not 0, it must be greater than or equal to&lt;br&gt;
the value of ActiveStorageDepth.&lt;br&gt;
Specified in local.jsonc file as storage_depth parameter.&lt;br&gt;
Default value: 0.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Длительность&amp;nbsp;хранения&amp;nbsp;данных&lt;br&gt;в&amp;nbsp;активной&amp;nbsp;области&amp;nbsp;(ActiveStorageDepth),&amp;nbsp;суток&lt;/b&gt;&lt;br&gt;&lt;br&gt;Задаётся&amp;nbsp;в&amp;nbsp;файле&amp;nbsp;local.jsonc&amp;nbsp;параметр&amp;nbsp;active_storage_depth.&lt;br&gt;Минимальное значение: 1. Значение по умолчанию: 0.</source>
        <translation>&lt;b&gt;Data storage duration&lt;br&gt;
in&amp;nbsp;active&amp;nbsp;area&amp;nbsp;(ActiveStorageDepth),&amp;nbsp;days&lt;/b&gt;&lt;br&gt;&lt;br&gt;
Specified in local.jsonc file as active_storage_depth parameter.&lt;br&gt;
Minimum value: 1. Default value: 0.</translation>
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
</context>
</TS>
