/* The yardstick of kivo-bench-cli: a minimal C program that writes the very bytes kivo-colour
 * writes for the benchmark's input, in one format: reads it line by line with fgets, knows its
 * three kinds of line ("#0F4240", "RGB(15, 66, 64)", "Name2 = 0x0F4240", none of them a preset's
 * colour), and writes each line with a few stores and fwrite. It checks nothing and names
 * nothing, so it is what writing those bytes costs.
 *
 *   kivo-bench-reference-writer FORMAT < input > output
 *
 * FORMAT is c-define, json or a single form's name as kivo-colour --format takes it. */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char buffer[1 << 16];
static size_t used;

static void put(const char *text, size_t size) {
    if (used + size > sizeof buffer) {
        fwrite(buffer, 1, used, stdout);
        used = 0;
    }
    memcpy(buffer + used, text, size);
    used += size;
}

static char *hex(char *at, unsigned value, int digits) {
    for (int i = digits - 1; i >= 0; --i) {
        at[i] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    }
    return at + digits;
}

static char *prefixed(char *at, unsigned value, int digits) {
    *at++ = '0';
    *at++ = 'x';
    return hex(at, value, digits);
}

static char *decimal(char *at, unsigned value) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = (char)('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0) {
        *at++ = digits[--count];
    }
    return at;
}

static char *text(char *at, const char *piece) {
    size_t size = strlen(piece);
    memcpy(at, piece, size);
    return at + size;
}

static unsigned hex_value(const char *at, int digits) {
    unsigned value = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = at[i];
        value = value << 4 | (unsigned)(c <= '9' ? c - '0' : (c | 32) - 'a' + 10);
    }
    return value;
}

static unsigned decimal_value(const char **at) {
    unsigned value = 0;
    while (**at >= '0' && **at <= '9') {
        value = value * 10 + (unsigned)(*(*at)++ - '0');
    }
    return value;
}

static unsigned rounded(unsigned value, unsigned top) {
    return (value * top + 127) / 255;
}

static unsigned code565(unsigned r, unsigned g, unsigned b) {
    return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
}

static char *channels(char *at, unsigned r, unsigned g, unsigned b) {
    at = decimal(at, r);
    at = text(at, ", ");
    at = decimal(at, g);
    at = text(at, ", ");
    return decimal(at, b);
}

static char *define(char *at, const char *name, size_t name_size, unsigned rgb) {
    const unsigned r = rgb >> 16, g = rgb >> 8 & 255, b = rgb & 255;
    at = text(at, "#define COLOUR_");
    if (name != NULL) {
        memcpy(at, name, name_size);
        at += name_size;
    } else {
        at = hex(at, rgb, 6);
    }
    *at++ = ' ';
    at = prefixed(at, code565(r, g, b), 4);
    at = text(at, " /* RGB(");
    at = channels(at, r, g, b);
    return text(at, ") */");
}

static const char *const forms[] = {"rgb565", "rgb565-rounded", "rgb565-swapped", "bgr565",
                                    "rgb565-decimal", "rgb888", "css", "tft-espi", "lvgl",
                                    "c-define", "rgb666", "rgb332"};
enum { kForms = sizeof forms / sizeof forms[0], kDefine = 9, kDecimal = 4 };

/* The text of the form forms[kind], but for c-define. */
static char *form(char *at, int kind, unsigned rgb) {
    const unsigned r = rgb >> 16, g = rgb >> 8 & 255, b = rgb & 255;
    const unsigned code = code565(r, g, b);
    const int exact = (r & 7) == 0 && (g & 3) == 0 && (b & 7) == 0;
    switch (kind) {
    case 0:
        return prefixed(at, code, 4);
    case 1:
        return prefixed(at, exact ? code
                                  : rounded(r, 31) << 11 | rounded(g, 63) << 5 | rounded(b, 31),
                        4);
    case 2:
        return prefixed(at, (code & 255) << 8 | code >> 8, 4);
    case 3:
        return prefixed(at, (b >> 3) << 11 | (g >> 2) << 5 | r >> 3, 4);
    case 4:
        return decimal(at, code);
    case 5:
        return prefixed(at, rgb, 6);
    case 6:
        *at++ = '#';
        return hex(at, rgb, 6);
    case 7:
        at = text(at, "tft.color565(");
        at = channels(at, r, g, b);
        *at++ = ')';
        return at;
    case 8:
        at = text(at, "lv_color_hex(");
        at = prefixed(at, rgb, 6);
        *at++ = ')';
        return at;
    case 10:
        at = prefixed(at, r & 0xFC, 2);
        at = text(at, ", ");
        at = prefixed(at, g & 0xFC, 2);
        at = text(at, ", ");
        return prefixed(at, b & 0xFC, 2);
    default:
        return prefixed(at, (r >> 5) << 5 | (g >> 5) << 2 | b >> 6, 2);
    }
}

static char *json(char *at, const char *name, size_t name_size, unsigned rgb, int first) {
    at = text(at, first ? "[\n  {\"name\": " : ",\n  {\"name\": ");
    if (name != NULL) {
        *at++ = '"';
        memcpy(at, name, name_size);
        at += name_size;
        *at++ = '"';
    } else {
        at = text(at, "null");
    }
    at = text(at, ", \"red\": ");
    at = decimal(at, rgb >> 16);
    at = text(at, ", \"green\": ");
    at = decimal(at, rgb >> 8 & 255);
    at = text(at, ", \"blue\": ");
    at = decimal(at, rgb & 255);
    for (int kind = 0; kind < kForms; ++kind) {
        at = text(at, ", \"");
        at = text(at, forms[kind]);
        at = text(at, "\": ");
        const int quoted = kind != kDecimal;
        if (quoted) {
            *at++ = '"';
        }
        if (kind == kDefine) {
            at = define(at, name, name_size, rgb);
        } else {
            at = form(at, kind, rgb);
        }
        if (quoted) {
            *at++ = '"';
        }
    }
    *at++ = '}';
    return at;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fputs("usage: kivo-bench-reference-writer FORMAT < input > output\n", stderr);
        return 2;
    }
    const char *format = argv[1];
    const int is_json = strcmp(format, "json") == 0;
    int kind = 0;
    while (kind < kForms && strcmp(forms[kind], format) != 0) {
        ++kind;
    }
    if (!is_json && kind == kForms) {
        fprintf(stderr, "kivo-bench-reference-writer: no format %s\n", format);
        return 2;
    }
    char line[256];
    char out[1024];
    int first = 1;
    while (fgets(line, sizeof line, stdin)) {
        const char *name = NULL;
        size_t name_size = 0;
        unsigned rgb;
        if (line[0] == '#') {
            rgb = hex_value(line + 1, 6);
        } else if (line[0] == 'R') {
            const char *at = line + 4;
            const unsigned r = decimal_value(&at);
            at += 2;
            const unsigned g = decimal_value(&at);
            at += 2;
            const unsigned b = decimal_value(&at);
            rgb = r << 16 | g << 8 | b;
        } else {
            const char *equals = strchr(line, '=');
            name = line;
            name_size = (size_t)(equals - 1 - line);
            rgb = hex_value(equals + 4, 6);
        }
        char *at = out;
        if (is_json) {
            at = json(at, name, name_size, rgb, first);
        } else if (kind == kDefine) {
            at = define(at, name, name_size, rgb);
            *at++ = '\n';
        } else {
            at = form(at, kind, rgb);
            *at++ = '\n';
        }
        put(out, (size_t)(at - out));
        first = 0;
    }
    if (is_json) {
        put(first ? "[]\n" : "\n]\n", 3);
    }
    fwrite(buffer, 1, used, stdout);
    return fflush(stdout) == 0 ? 0 : 1;
}
