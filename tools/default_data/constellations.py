"""The 88 constellation abbreviations in the order of the constellation index that star records carry."""
CONSTELLATION_ABBREVIATIONS = (
    "And Mon Sgr Del Ind Psc Lep Boo Hya Eri Tau CMa Lup UMa Vir Ari Ori Pic Cas Dor Cnc Com Cha Crv CrB "
    "Tuc Aur Cam Pav Cet Cep Cen Mic CMi Equ Vul UMi LMi Crt Lyr Cir Ara Sco Tri Leo Nor Sct Cae Scl Gru "
    "Men Lib Lac Hor Vol Pup Mus Cyg Oct Col Aps Gem Peg Ser Oph Her Per Vel Tel Phe Ant Aqr Hyi Cru PsA "
    "CrA TrA Sge Cap Lyn Pyx Dra Car CVn Ret For Sex Aql").split()
assert len(CONSTELLATION_ABBREVIATIONS) == 88
