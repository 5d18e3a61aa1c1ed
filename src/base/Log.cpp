/*
 * Defines the categories declared in the header. Each starts at QtWarningMsg, so debug and info
 * messages appear only when logging rules enable them.
 */
#include "base/Log.h"

Q_LOGGING_CATEGORY(logApp, "orvane.app", QtWarningMsg)
Q_LOGGING_CATEGORY(logStore, "orvane.store", QtWarningMsg)
Q_LOGGING_CATEGORY(logBrowse, "orvane.browse", QtWarningMsg)
Q_LOGGING_CATEGORY(logFavorites, "orvane.favorites", QtWarningMsg)
Q_LOGGING_CATEGORY(logMail, "orvane.mail", QtWarningMsg)
Q_LOGGING_CATEGORY(logVault, "orvane.vault", QtWarningMsg)
Q_LOGGING_CATEGORY(logExchange, "orvane.exchange", QtWarningMsg)
Q_LOGGING_CATEGORY(logOptions, "orvane.options", QtWarningMsg)
