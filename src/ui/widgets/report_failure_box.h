#pragma once

// The window's one box for a report that could not be written: critical,
// with the failure's title and text, its reason and path as informative
// text, and an OK button.

#include "report/report_failure.h"

class QWidget;

void showReportFailureBox(QWidget* parent, const ReportFailure& failure);
