// The SMTP password in the desktop's keyring (the Secret Service over D-Bus, through
// libsecret). It is never written anywhere else; without a keyring the program asks for it
// once per session instead.
#pragma once

#include <optional>
#include <string>

#include "send/SendAccount.h"

namespace brevora {

// True when a session bus is there to ask; without one no keyring is tried (and none started).
bool KeyringReachable();

// The stored password of the account's server and user; nullopt when there is none or no
// keyring (problem then says why, when it is more than "none stored").
std::optional<std::string> KeyringPassword(const SenderAccount& account, std::string* problem = nullptr);

// Stores or replaces the password; false with the reason when the keyring refused.
bool StoreKeyringPassword(const SenderAccount& account, const std::string& password, std::string* problem = nullptr);

// Removes a stored password (a password that the server refused).
void ForgetKeyringPassword(const SenderAccount& account);

}  // namespace brevora
