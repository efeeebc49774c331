#pragma once
// std::optional<int> as a QTest row's value. One declaration for every test file: in a
// batched build two files of one executable may share a unit, and a file that uses the
// type before another declares it instantiates Qt's default first.

#include <QMetaType>
#include <optional>

Q_DECLARE_METATYPE(std::optional<int>)
