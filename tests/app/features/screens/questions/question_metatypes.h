/*
 * Registers the filter states and optional values with Qt's meta-type system, so that
 * QTest::addColumn and QFETCH can carry them.
 */
#pragma once
// The question-bank values that test tables carry.

#include "features/screens/questions/models/enem_filter_state.h"
#include "features/screens/questions/models/question_filter_state.h"
#include "platform/json/json.h"

#include <QMetaType>
#include <optional>

Q_DECLARE_METATYPE(kelvra::QuestionFilterState)
Q_DECLARE_METATYPE(kelvra::EnemFilterState)
Q_DECLARE_METATYPE(std::optional<kelvra::Json>)
Q_DECLARE_METATYPE(std::optional<qint64>)
