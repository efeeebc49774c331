#pragma once
// Json as a QTest row's value. One declaration for every test file: in a batched build
// two files of one executable may share a unit, and the type may be declared once there.

#include "platform/json/json.h"

#include <QMetaType>

Q_DECLARE_METATYPE(kelvra::Json)
