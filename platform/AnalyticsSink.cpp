/*
 * Keeps a bounded history of analytics events in memory and, when a file is set, appends each one
 * to it as a line of JSON. record() stores the event before it tries to write, so the history does
 * not depend on the file being usable.
 */
#include "platform/AnalyticsSink.h"

#include <cstdio>
#include <fstream>

namespace {

void appendJsonString(std::string& out, const std::string& text)
{
    out += '"';
    // The unsigned type matters: where plain char is signed, UTF-8 bytes from 0x80 up would be
    // negative, pass the c < 0x20 test and be escaped instead of copied.
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof(buffer), "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

} // namespace

std::string AnalyticsSink::toJsonLine(const Event& event)
{
    std::string line = "{\"category\":";
    appendJsonString(line, event.category);
    line += ",\"action\":";
    appendJsonString(line, event.action);
    line += ",\"label\":";
    appendJsonString(line, event.label);
    line += ",\"value\":" + std::to_string(event.value) + "}";
    return line;
}

void AnalyticsSink::record(const Event& event)
{
    events_.push_back(event);
    while (events_.size() > kMaxEvents) {
        events_.pop_front();
    }
    if (file_.empty()) {
        return;
    }
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (out) {
        out << toJsonLine(event) << '\n';
    }
}
