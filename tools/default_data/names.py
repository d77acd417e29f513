"""Star and constellation names as UI string tables ("KEY: text" under a language-id group)."""

# Language id, field of the star names, field of the constellation names. A language without its own
# name for a star shows the English one, so both tables hold the same keys.
LANGUAGES = (("en", "name", "en"), ("ja", "ja", "ja"))
FALLBACK = {"ja": ("name", "en")}


def clean(text):
    # Names carry direction marks and thin spaces from the source; a UI string is one plain line.
    text = "".join(c for c in text if c not in "\u200e\u200f")
    return " ".join(text.replace("\u2009", " ").split())


def star_name_table(names, hip_numbers, field):
    """{"HIP_<n>": name} of the catalogue's stars that have a name in `field`."""
    table = {}
    for hip, entry in names.items():
        if not hip.isdigit() or int(hip) not in hip_numbers:
            continue
        text = clean(entry.get(field, "") or "")
        if text:
            table["HIP_" + hip] = text
    return table


def constellation_name_table(name_features, field):
    table = {}
    for feature in name_features:
        text = clean(feature["properties"].get(field, "") or "")
        if text:
            table["CNST_" + feature["id"]] = text
    return table


def write_string_table(path, group, comment, table):
    with open(path, "w", encoding="utf-8") as out:
        out.write(f"// {comment}\n[{group}]\n")
        for key in sorted(table):
            out.write(f"{key}: {table[key]}\n")
