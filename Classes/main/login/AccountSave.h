#pragma once

#include <string>

// The last signed-in account, remembered in "<writable folder>/account.save" (an engine value map with
// "name", "passwd" and "type"). The password is sealed with a key from the platform's protected key storage
// (AES-256-GCM, a fresh nonce per save, name and type bound to the seal); the file never holds it in the
// clear. Engine thread.
std::string AccountSavePath();
// Replaces the file; false when it could not be written (or no key could be had).
bool SaveAccount(const std::string& name, const std::string& password, const std::string& type);
// False, leaving the outputs as they are, when no account is remembered: no file, an unreadable or cleared
// one, a seal that does not open, or a type without a good seal; also after a clear that failed, until a
// save succeeds. A file holding only "name" reads with an empty password and type.
bool GetSavedAccount(std::string& name, std::string& password, std::string& type);
// Writes the empty map, or, when that fails, removes the file. When both fail it warns and returns false,
// and no account is read back (so none signs in by itself) until the next save succeeds.
bool ClearSavedAccount();
