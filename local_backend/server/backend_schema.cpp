/*
 * Holds the SQL that builds the backend's own tables as a list of numbered scripts. Version 1
 * makes a chain: a session references its user and a refresh token its session, so deleting a user
 * cascades down through both, and also removes that user's flow states and one-time tokens.
 * Versions 2 and 3 are indexed by e-mail address with no foreign key, so they can hold rows for an
 * address without an account. Expiry and rate-limit times are INTEGER columns, while record times
 * such as created_at are TEXT.
 */
#include "local_backend/server/backend_schema.h"

namespace kelvra::backend {

// The list is a local static, built on the first call and shared afterwards, so the returned
// reference stays valid until the program exits. The scripts use plain CREATE TABLE, which fails
// if the table exists: each must run once, in order. A new column therefore needs an entry with
// version 4, not a change to version 1. SQLite honours the cascades only on connections with
// foreign_keys switched on.
const std::vector<Migration> &backendMigrations()
{
    // Append new versions; never edit one that has shipped.
    static const std::vector<Migration> migrations{
        {1, R"sql(
CREATE TABLE backend_settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE auth_users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT,
  email_confirmed_at TEXT,
  confirmation_sent_at TEXT,
  recovery_sent_at TEXT,
  last_sign_in_at TEXT,
  app_metadata TEXT NOT NULL,
  user_metadata TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE auth_sessions (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES auth_users(id) ON DELETE CASCADE,
  aal TEXT NOT NULL,
  amr_method TEXT NOT NULL,
  auth_time INTEGER NOT NULL,
  created_at TEXT NOT NULL,
  refreshed_at TEXT
);
CREATE INDEX auth_sessions_user ON auth_sessions(user_id);
CREATE TABLE auth_refresh_tokens (
  token_hash TEXT PRIMARY KEY,
  session_id TEXT NOT NULL REFERENCES auth_sessions(id) ON DELETE CASCADE,
  revoked INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE INDEX auth_refresh_tokens_session ON auth_refresh_tokens(session_id);
CREATE TABLE auth_flow_states (
  code_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES auth_users(id) ON DELETE CASCADE,
  code_challenge TEXT NOT NULL,
  challenge_method TEXT NOT NULL,
  auth_method TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE auth_one_time_tokens (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  link_hash TEXT NOT NULL UNIQUE,
  code_hash TEXT NOT NULL,
  user_id TEXT NOT NULL REFERENCES auth_users(id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  redirect_to TEXT,
  code_challenge TEXT,
  challenge_method TEXT,
  expires_at INTEGER NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX auth_one_time_tokens_code ON auth_one_time_tokens(code_hash);
CREATE TABLE auth_oauth_requests (
  state_hash TEXT PRIMARY KEY,
  provider TEXT NOT NULL,
  redirect_to TEXT NOT NULL,
  code_challenge TEXT,
  challenge_method TEXT,
  expires_at INTEGER NOT NULL
);
CREATE TABLE mail_outbox (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  to_email TEXT NOT NULL,
  kind TEXT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  link TEXT,
  code TEXT,
  sent_at TEXT NOT NULL
);
)sql"},
        // Confirmation and recovery mails asked for, per address (known or not), for the
        // sending rate limit.
        {2, R"sql(
CREATE TABLE auth_mail_requests (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  email TEXT NOT NULL,
  kind TEXT NOT NULL,
  requested_at INTEGER NOT NULL
);
CREATE INDEX auth_mail_requests_email ON auth_mail_requests(email, requested_at);
)sql"},
        // Wrong sign-in codes of guardian accounts, per address, for their attempt limit.
        {3, R"sql(
CREATE TABLE auth_code_failures (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  email TEXT NOT NULL,
  code_hash TEXT NOT NULL,
  failed_at INTEGER NOT NULL
);
CREATE INDEX auth_code_failures_email ON auth_code_failures(email, failed_at);
)sql"},
    };
    return migrations;
}

} // namespace kelvra::backend
