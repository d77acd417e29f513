"""Star and constellation names as UI string tables ("KEY: text" under a language-id group)."""

# Language id, field of the star names, field of the constellation names. A language without its own
# name for a star or constellation shows the English one, so both tables hold the same keys.
LANGUAGES = (("en", "name", "name"), ("ja", "ja", "ja"))

# English labels are the IAU names, which the source's "name" field gives but for these two: it names
# Serpens' two parts apart and spells Corona Australis otherwise. (Its "en" field gives meanings, some
# of them asterisms' names: Big Dipper for Ursa Major, Compass for both Circinus and Pyxis.)
IAU_CONSTELLATION_NAMES = {"Ser": "Serpens", "CrA": "Corona Australis"}

# Fields of starnames.json that give a star's name in another language; the source's main entry for a
# name is the one it describes in the most languages.
NAME_LANGUAGES = ("ar", "zh", "ja", "ko", "ru", "el", "he", "la", "fa", "hi", "de", "es", "fi", "fr", "it",
                  "tr")

# Where the source gives one name to several stars, the star the IAU Catalog of Star Names (Working
# Group on Star Names) gives it to, when the rule below would choose another: omicron Per (Atik),
# upsilon2 Cas (Castula), upsilon3 Eri (Beemim).
IAU_NAME_HOLDERS = {17448, 4422, 20535}

# Names that are only another spelling of a name the source gives another star (the same word; the
# two Dziban are the components of psi1 Dra): the spelling goes, the other star keeps the name.
VARIANT_SPELLINGS = {"KeKouan": "Ke Kwan", "Dsiban": "Dziban", "Museida": "Muscida", "Barani": "Bharani"}

# The program's selection of named stars, whose names it shows while star names follow the selection.
SELECTED_NAMES_BRIGHTEST_V = 2.5


def clean(text):
    # Names carry direction marks and thin spaces from the source; a UI string is one plain line.
    text = "".join(c for c in text if c not in "\u200e\u200f")
    return " ".join(text.replace("\u2009", " ").split())


def same_name(text):
    """What two names are compared by: case, blanks and hyphens do not count."""
    return "".join(c for c in text.casefold() if c not in " -'")


def star_name_table(names, hip_numbers, field):
    """{"HIP_<n>": name} of the catalogue's stars that have a name in `field`, as the source gives them."""
    table = {}
    for hip, entry in names.items():
        if not hip.isdigit() or int(hip) not in hip_numbers:
            continue
        text = clean(entry.get(field, "") or "")
        if text:
            table["HIP_" + hip] = text
    return table


def holder_rank(entry, magnitude, hip):
    """Orders the stars that share a name: the IAU's holder, then the source's main entry, then the
    brightest; the catalogue number last, so that the choice never depends on the source's order."""
    languages = sum(1 for field in NAME_LANGUAGES if clean(entry.get(field, "") or ""))
    return (hip not in IAU_NAME_HOLDERS, -languages, magnitude, hip)


def one_star_per_name(table, names, magnitudes):
    """The table with each name (compared by `same_name`) left to one star; the others lose it."""
    by_name = {}
    for key, text in table.items():
        by_name.setdefault(same_name(text), []).append(int(key[4:]))
    kept = {}
    for hips in by_name.values():
        hip = min(hips, key=lambda h: holder_rank(names.get(str(h), {}), magnitudes.get(h, 99.0), h))
        kept["HIP_" + str(hip)] = table["HIP_" + str(hip)]
    return kept


def without_variant_spellings(table):
    variants = {same_name(variant): same_name(name) for variant, name in VARIANT_SPELLINGS.items()}
    spelled = {same_name(text) for text in table.values()}
    return {key: text for key, text in table.items() if variants.get(same_name(text)) not in spelled}


def star_name_tables(names, magnitudes):
    """{language id: {"HIP_<n>": name}} for the catalogue stars (`magnitudes`: HIP number -> V): one name
    per star and one star per name in every language. A star that loses a shared name in English has no
    name; one that loses it in another language shows its English name there."""
    hips = set(magnitudes)
    english = star_name_table(names, hips, "name")
    english = one_star_per_name(without_variant_spellings(english), names, magnitudes)
    tables = {}
    for language, field, _ in LANGUAGES:
        if language == "en":
            tables[language] = english
            continue
        own = {key: text for key, text in star_name_table(names, hips, field).items() if key in english}
        own = one_star_per_name(own, names, magnitudes)
        table = {key: own.get(key, text) for key, text in english.items()}
        # An English name that a kept name of this language already spells is left out too.
        tables[language] = one_star_per_name(table, names, magnitudes)
    return tables


def selected_named_stars(table, magnitudes, brightest_v=SELECTED_NAMES_BRIGHTEST_V):
    """The keys of the named stars to V `brightest_v`, brightest first."""
    keys = [key for key in table if magnitudes.get(int(key[4:]), 99.0) <= brightest_v]
    return sorted(keys, key=lambda key: (magnitudes[int(key[4:])], key))


def constellation_name_table(name_features, field):
    table = {}
    for feature in name_features:
        text = clean(feature["properties"].get(field, "") or "")
        if text:
            table["CNST_" + feature["id"]] = text
    return table


def constellation_name_tables(name_features):
    """{language id: {"CNST_<abbreviation>": name}}: the IAU names in English, and in another language
    its own name where the source has one, else the English."""
    english = constellation_name_table(name_features, "name")
    for abbreviation, name in IAU_CONSTELLATION_NAMES.items():
        if "CNST_" + abbreviation in english:
            english["CNST_" + abbreviation] = name
    tables = {}
    for language, _, field in LANGUAGES:
        own = {} if language == "en" else constellation_name_table(name_features, field)
        tables[language] = {**english, **own}
    return tables


def write_string_table(path, group, comment, table):
    with open(path, "w", encoding="utf-8") as out:
        out.write(f"// {comment}\n[{group}]\n")
        for key in sorted(table):
            out.write(f"{key}: {table[key]}\n")


def write_selection(path, comment, keys, table):
    """A selection file: one key a line, its name as a comment."""
    with open(path, "w", encoding="utf-8") as out:
        out.write(f"// {comment}\n")
        for key in keys:
            out.write(f"{key}  // {table[key]}\n")
