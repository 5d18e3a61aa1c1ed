#pragma once

#include <QLoggingCategory>

// One logging category per part of the program, quiet unless asked for: warnings only, and what happened
// step by step with QT_LOGGING_RULES, for example "orvane.exchange.debug=true" or "orvane.*.debug=true".
// Secrets (passwords, keys, message texts) are never logged.
Q_DECLARE_LOGGING_CATEGORY(logApp)
Q_DECLARE_LOGGING_CATEGORY(logStore)
Q_DECLARE_LOGGING_CATEGORY(logBrowse)
Q_DECLARE_LOGGING_CATEGORY(logFavorites)
Q_DECLARE_LOGGING_CATEGORY(logMail)
Q_DECLARE_LOGGING_CATEGORY(logVault)
Q_DECLARE_LOGGING_CATEGORY(logExchange)
Q_DECLARE_LOGGING_CATEGORY(logOptions)
