# shellcheck shell=bash
# Sourced by the scripts that reach Debian's archive where this system's apt does:
#   apt_sources   prints the system's enabled sources of binary packages, one a line, as
#                 URIS<tab>SUITES<tab>COMPONENTS<tab>SIGNED-BY: several URIs, suites or
#                 components apart by spaces; SIGNED-BY the keyring file, or empty where the
#                 source names none. It reads the files apt reads, as apt-config names them:
#                 the one-line lists and the deb822 .sources files.
apt_sources() {
  local list parts file
  eval "$(apt-config shell list Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d)"
  {
    # One-line entries, "deb [option=value ...] URI suite [component...]", as stanzas.
    for file in "$list" "$parts"*.list; do
      [ -f "$file" ] || continue
      awk '
        $1 != "deb" { next }
        {
          i = 2; signed = ""
          if ($i ~ /^\[/) {
            for (; i <= NF; i++) {
              option = $i; gsub(/[][]/, "", option)
              if (option ~ /^signed-by=/) { signed = substr(option, 11) }
              if ($i ~ /\]$/) break
            }
            i++
          }
          components = ""
          for (c = i + 2; c <= NF; c++) components = components (components == "" ? "" : " ") $c
          print "Types: deb"; print "URIs: " $i; print "Suites: " $(i + 1)
          print "Components: " components
          if (signed != "") print "Signed-By: " signed
          print ""
        }' "$file"
    done
    for file in "$parts"*.sources; do
      [ -f "$file" ] && cat "$file" && echo
    done
  } | awk '
    function flush() {
      if (uris != "" && suites != "" && types ~ /(^| )deb( |$)/) {
        print uris "\t" suites "\t" (components == "" ? "main" : components) "\t" signed
      }
      types = uris = suites = components = signed = ""
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    # A value on lines of its own (an inline key) is no keyring file.
    /^[ \t]/ { next }
    {
      key = tolower($1); sub(/:$/, "", key)
      value = $0; sub(/^[^:]*:[ \t]*/, "", value); sub(/[ \t]+$/, "", value)
    }
    key == "types" { types = value }
    key == "uris" { uris = value }
    key == "suites" { suites = value }
    key == "components" { components = value }
    key == "signed-by" { signed = (value ~ /^\// ? value : "") }
    key == "enabled" && value == "no" { types = "" }
    END { flush() }
  '
}
