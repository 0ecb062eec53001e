#pragma once
// XML data packets: the file format of the in-memory datasets ("LOG_ERROS.XML",
// the court's revenue-code list). Reading accepts the plain variant
// (Windows-1252, no encoding declaration) and the UTF-8 one; writing produces
// the plain variant. A character XML 1.0 does not allow (the control
// characters but TAB, LF and CR) is written as a blank, and read as one from
// packets written before, so a packet always reads back; so is a C1 control
// (U+0080-U+009F, the bytes Windows-1252 leaves undefined among them), as the
// court files write it. A packet with a DOCTYPE (entity declarations) and a
// text value longer than its field's declared WIDTH are refused. Failures
// raise EDatabaseError with a Portuguese message; a failed load leaves the
// dataset as it was.
#include "db/DataSet.h"
#include <QByteArray>
#include <QString>

namespace db {

void LoadFromFile(DataSet &ds, const QString &path);
void SaveToFile(const DataSet &ds, const QString &path);  // replaces the file whole

void LoadFromXml(DataSet &ds, const QByteArray &xml);
QByteArray SaveToXml(const DataSet &ds);  // the dataset must be open

} // namespace db
