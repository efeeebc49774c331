#pragma once
// The question-bank values that test tables carry.

#include "features/screens/questions/models/question_filter_state.h"

#include <QMetaType>

Q_DECLARE_METATYPE(kelvra::QuestionFilterState)
