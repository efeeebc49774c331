#pragma once
// A query's builder steps as a test row's value, shared by the unit and local-backend tests.

#include "platform/backend_client/query_builder.h"

#include <QMetaType>
#include <functional>

using BuildQuery = std::function<void(kelvra::backend_client::QueryBuilder &)>;
Q_DECLARE_METATYPE(BuildQuery)
