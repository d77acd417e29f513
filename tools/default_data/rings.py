""""saturn_ring_tau.dat": a model profile of the normal optical depth of Saturn's rings."""
import struct

SATURN_RADIUS_KM = 60268.0
INNER, OUTER = 1.23631, 2.32943  # Saturn radii
SAMPLES = 2048

# Region boundaries (km) of NASA's Saturnian Rings Fact Sheet (NSSDCA); each depth a typical value
# inside the range it gives (C 0.05-0.12, B 0.4-2.5, Cassini division 0.05-0.15, A 0.4-1.0).
REGIONS = (
    (74658.0, 92000.0, 0.1),     # C ring
    (92000.0, 117580.0, 2.0),    # B ring
    (117580.0, 122170.0, 0.1),   # Cassini division
    (122170.0, 133427.0, 0.6),   # A ring, inside the Encke gap
    (133427.0, 133752.0, 0.0),   # Encke gap: centre 133,589, width 325
    (133752.0, 136775.0, 0.6),   # A ring, outside the Encke gap
)


def tau_at(radius_km):
    for inner, outer, tau in REGIONS:
        if inner <= radius_km < outer:
            return tau
    return 0.0


def ring_tau_profile():
    step = (OUTER - INNER) / (SAMPLES - 1)
    return [tau_at((INNER + i * step) * SATURN_RADIUS_KM) for i in range(SAMPLES)]


def write_ring_tau(path):
    with open(path, "wb") as out:
        out.write(struct.pack(f"<{SAMPLES}f", *ring_tau_profile()))
