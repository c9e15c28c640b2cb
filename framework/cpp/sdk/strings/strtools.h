#pragma once

#include <cstdarg>
#include <cstddef>

// String helpers over the C library with rules of their own: comparisons that only say equal (0) or not
// (-1), number parsing with hexadecimal and character forms, copies that always terminate, and readable
// byte counts. Case folding is ASCII only. The underscore forms take the caller's file and line first; the
// macros without the underscore pass them.

void* _Q_memset(const char* file, int line, void* dest, int fill, size_t count);
void* _Q_memcpy(const char* file, int line, void* dest, const void* src, size_t count);
void* _Q_memmove(const char* file, int line, void* dest, const void* src, size_t count);
int _Q_memcmp(const char* file, int line, const void* m1, const void* m2, size_t count);
size_t _Q_strlen(const char* file, int line, const char* str);
char* _Q_strcpy(const char* file, int line, char* dest, const char* src);
char* _Q_strrchr(const char* file, int line, const char* str, char c);
int _Q_strcmp(const char* file, int line, const char* s1, const char* s2);
int _Q_stricmp(const char* file, int line, const char* s1, const char* s2);
char* _Q_strstr(const char* file, int line, const char* s1, const char* search);
char* _Q_strupr(const char* file, int line, char* str);
char* _Q_strlower(const char* file, int line, char* str);

#define Q_memset(dest, fill, count) _Q_memset(__FILE__, __LINE__, (dest), (fill), (count))
#define Q_memcpy(dest, src, count) _Q_memcpy(__FILE__, __LINE__, (dest), (src), (count))
#define Q_memmove(dest, src, count) _Q_memmove(__FILE__, __LINE__, (dest), (src), (count))
#define Q_memcmp(m1, m2, count) _Q_memcmp(__FILE__, __LINE__, (m1), (m2), (count))
#define Q_strlen(str) _Q_strlen(__FILE__, __LINE__, (str))
#define Q_strcpy(dest, src) _Q_strcpy(__FILE__, __LINE__, (dest), (src))
#define Q_strrchr(str, c) _Q_strrchr(__FILE__, __LINE__, (str), (c))
#define Q_strcmp(s1, s2) _Q_strcmp(__FILE__, __LINE__, (s1), (s2))
#define Q_stricmp(s1, s2) _Q_stricmp(__FILE__, __LINE__, (s1), (s2))
#define Q_strstr(s1, search) _Q_strstr(__FILE__, __LINE__, (s1), (search))
#define Q_strupr(str) _Q_strupr(__FILE__, __LINE__, (str))
#define Q_strlower(str) _Q_strlower(__FILE__, __LINE__, (str))

char* Q_strcat(char* dest, const char* src);
int Q_strncmp(const char* s1, const char* s2, int count);
char* Q_strnlwr(char* s, size_t count);
int Q_strncasecmp(const char* s1, const char* s2, int n);
int Q_strcasecmp(const char* s1, const char* s2);
int Q_strnicmp(const char* s1, const char* s2, int n);

// Optional "-", then "0x" hexadecimal, a quote and one character (its code), or decimal digits. No white
// space is skipped; overflow wraps.
int Q_atoi(const char* str);
int Q_atol(const char* str);
float Q_atof(const char* str);

// First occurrence of pattern, ignoring ASCII case; null for a null or empty pattern and when not found.
char* Q_stristr(char* str, const char* pattern);
const char* Q_stristr(const char* str, const char* pattern);

// Copies at most maxLen bytes and always terminates at maxLen - 1.
void Q_strncpy(char* dest, const char* src, int maxLen);
// The untruncated length; on a formatting error the buffer is terminated and maxLen returned.
int Q_snprintf(char* dest, int maxLen, const char* format, ...) __attribute__((format(printf, 3, 4)));
int Q_vsnprintf(char* dest, int maxLen, const char* format, va_list args) __attribute__((format(printf, 3, 0)));
// Appends what fits into a buffer of dstBufferSize bytes in all; always terminated.
char* Q_strncat(char* dest, const char* src, size_t dstBufferSize);

// A byte count as text ("1.50 Kb", "1,000 Kb"). The result lives in one of eight rotating buffers, so the
// last eight results stay valid.
char* Q_pretifymem(float value, int digitsafterdecimal = 2, bool usebinaryonek = false);
