#pragma once
// Small helpers of the simulation value tests: JSON fixtures written as text, and JSON
// compared as its compact text, so that key order counts.

#include "platform/json/json.h"

#include <QByteArray>
#include <QString>

namespace kelvra::test {

inline Json simJson(const char *text)
{
    return parseJson(QByteArray(text)).value();
}

// The compact text of a fixture, for comparing with a value's JSON in key order.
inline QString simJsonText(const char *text)
{
    return toJsonText(simJson(text));
}

} // namespace kelvra::test
