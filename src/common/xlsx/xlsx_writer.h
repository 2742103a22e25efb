#pragma once

#include <QString>

class ExportSheet;

// Outcome of writing a workbook.
struct XlsxWriteResult {
    enum class Status {
        Ok,
        Workbook,  // the workbook could not be built (a text too long, no room for temporary files)
        File,      // the file at the path could not be written (no permission, no folder, disk full)
    };
    Status status = Status::Ok;
    QString message;  // why it failed, a sentence without the path; empty when Ok
    explicit operator bool() const { return status == Status::Ok; }
};

// Writes sheet as the only worksheet ("Sheet1") of an .xlsx workbook at path.
// The workbook is built in a temporary folder and then saved through the
// flush-checked atomic save, so a failure leaves an existing file at path as
// it was and never leaves a partly written one.
XlsxWriteResult WriteXlsxFile(const ExportSheet& sheet, const QString& path);
