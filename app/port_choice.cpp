#include "app/port_choice.h"

#include <QString>

#include <algorithm>

namespace sonvirel {
namespace {

QString text(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

std::variant<unsigned, std::string> findPort(const std::vector<std::string>& names,
                                             const std::string& wanted, const std::string& kind) {
  const std::string listing = " (sonvirel --list-devices lists them)";
  if (wanted.empty())
    return "no " + kind + " named ''" + listing;
  if (std::all_of(wanted.begin(), wanted.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    bool ok = false;
    const unsigned device = text(wanted).toUInt(&ok);
    if (ok && device < names.size())
      return device;
    return "no " + kind + " " + wanted + "; there are " + std::to_string(names.size()) +
           ", numbered from 0" + listing;
  }
  const QString part = text(wanted);
  std::vector<unsigned> matches;
  for (unsigned device = 0; device < names.size(); ++device) {
    const QString name = text(names[device]);
    if (name.compare(part, Qt::CaseInsensitive) == 0)
      return device;
    if (name.contains(part, Qt::CaseInsensitive))
      matches.push_back(device);
  }
  if (matches.size() == 1)
    return matches.front();
  if (matches.empty())
    return "no " + kind + "'s name contains '" + wanted + "'" + listing;
  std::string which;
  for (unsigned device : matches)
    which += (which.empty() ? "" : ", ") + std::to_string(device) + ": " + names[device];
  return "'" + wanted + "' fits several " + kind + "s (" + which +
         "); give its number or more of its name";
}

} // namespace sonvirel
