"""Arpeggios: the arpeggiator is on, with a chord, mode, rhythm and rate to suit the name."""

from ..claims import *  # noqa: F401,F403  the claims a recipe states: in_key, evolves, brightens, ...
from ..recipe import *  # noqa: F401,F403  the recipe language: osc, filter1, lfo, reverb, ...

ARP = merge(
    osc(1, "Classic", 0.5, mix=0.65), osc(2, "Pulse", 0.4, fine=-5, mix=0.4), osc_off(3),
    filter1("24 dB Lowpass", 700, resonance=0.3, env=0.55, a=0.001, d=0.2, s=0.1, r=0.15),
    amp(0.001, 0.35, 0.3, 0.15),
    echo("1/8.", 0.3, 0.18), reverb("Room", 0.12, size=0.5, decay=0.5),
    arp("Minor", "Up"))

# A pattern is not the key that holds it: the arpeggios are free of the pitch check.
PRESETS, preset = category("ARP", evolves(1.0), ("pitch",))

preset("ARP - Procedure", "Methodical minor arpeggio climbing two octaves in sixteenths.", ARP,
       lfo(3, "Filter 1 - Resonance", 1.0, hz=0.33, wave="Triangle"),  # each climb a little sharper
       arp("Minor", "Up", "Straight", "1/16", octaves=2))
preset("ARP - Seven Lanterns", "Glowing seventh-chord bells on a seven-step pattern.", ARP,
       lfo(3, "Osc 1 - Position", 0.7, hz=0.3),  # the lanterns glow brighter and dimmer
       osc(1, "Glass", 0.5, mix=0.6), osc(2, "Triangle", 0.3, coarse=12, mix=0.3),
       filter1("12 dB Lowpass", 4000, 0.2, 0.3, a=0.001, d=0.4, s=0.0, r=0.3),
       amp(0.001, 0.8, 0.0, 0.6),
       arp("7th", "Up", "7 Steps", "1/16", octaves=2))
preset("ARP - Swinging Sattelites", "Major arpeggio swinging up and down through orbiting echoes.", ARP,
       lfo(3, "Osc 2 - Fine", 0.5, hz=0.5),  # the upper glass orbits in pitch
       osc(1, "Triangle", 0.5, mix=0.6), osc(2, "Glass", 0.4, coarse=12, mix=0.3),
       echo("1/8", 0.4, 0.25),
       arp("Major", "Up/Down", "Swing", "1/16", octaves=2))
preset("ARP - Arpreciation", "Classic major arpeggio rolling over three octaves.", ARP,
       lfo(3, "Filter 1 - Cutoff", 0.6, hz=0.125, wave="Triangle"),  # the classic slow sweep
       arp("Major", "Up/Down", "Straight", "1/16", octaves=3))
preset("ARP - Velvet Switchback", "Soft suspended arpeggio turning back on itself.", ARP,
       lfo(3, "Osc 1 - Position", 0.9, hz=0.2, wave="Triangle"),  # soft and back again
       osc(1, "Soft", 0.5, mix=0.65), osc_off(2),  # no Fat: its copies' phases made every strike another colour
       filter1("12 dB Lowpass", 1500, 0.15, 0.3, a=0.001, d=0.3, s=0.3, r=0.3),
       chorus(0.3, 0.5, 0.35),
       arp("Sus4", "Down/Up", "Swing with Rests", "1/8", octaves=2, gate=70))
preset("ARP - Five Step Orbit", "Open chord circling on a lopsided five-step pattern.", ARP,
       lfo(3, "Osc 1 - Position", 0.9, hz=0.4, wave="Triangle"),
       osc(1, "Hollow", 0.5, mix=0.6),
       arp("Open", "Up", "5 Steps", "1/16", octaves=2))
preset("ARP - Honeycomb Run", "Hollow minor run playing every note twice.", ARP,
       lfo(3, "Osc 2 - Position", 0.8, hz=0.7),  # the pulse layer narrows and widens
       osc(1, "Hollow", 0.4, mix=0.6), osc(2, "Pulse", 0.5, coarse=12, mix=0.3),
       # Open and short, so each doubled note is heard struck twice.
       filter1("12 dB Lowpass", 1400, 0.1, 0.3, a=0.001, d=0.12, s=0.2, r=0.08),
       amp(0.001, 0.14, 0.0, 0.08),
       arp("Minor", "Double Up", "Straight", "1/16", octaves=2, gate=40))
preset("ARP - Ratchet Current", "Octave ratchets streaming in thirty-second notes.", ARP,
       lfo(3, "Osc 1 - Position", 1.0, hz=0.3),  # the current surges
       osc(1, "Grain", 0.4, mix=0.65),
       filter1("24 dB Lowpass", 900, 0.0, 0.4, a=0.001, d=0.2, s=0.0, r=0.05),
       amp(0.001, 0.25, 0.0, 0.05),
       arp("Octave", "Double Down", "Straight", "1/32", octaves=2, gate=30))
preset("ARP - Three Moon Dance", "Power chord dancing on a three-step pattern, inside out.", ARP,
       lfo(3, "Osc 2 - Position", 0.8, hz=0.33),
       osc(1, "Triangle", 0.4, mix=0.6), osc(2, "Glass", 0.3, coarse=12, mix=0.3),
       arp("Power", "Inside Out", "3 Steps", "1/16", octaves=2))
preset("ARP - Charge", "Galloping power-chord arpeggio with drive.", ARP,
       lfo(3, "Osc 1 - Position", 0.8, hz=0.5, wave="Triangle"),  # the sync tears harder and softer
       osc(1, "Sync", 0.3, mix=0.65),
       filter1("24 dB Lowpass", 800, 0.35, 0.5, a=0.001, d=0.15, s=0.1, r=0.1),
       arp("Power", "Up", "Galloping", "1/16", octaves=2, gate=60), drive=0.35)
preset("ARP - Clockwork Relay", "Ticking metallic arpeggio on a cinquillo rhythm.", ARP,
       lfo(3, "Osc 1 - Position", 0.8, hz=0.25, wave="Sample & Hold"),  # each cog a new metal
       osc(1, "Metal", 0.5, mix=0.6), osc(2, "Pulse", 0.2, mix=0.3),
       amp(0.001, 0.15, 0.0, 0.08),
       arp("Major", "Outside In", "Cinquillo", "1/16", octaves=1, gate=25))
# Each note is struck apart: a short filter snap and a short amplitude decay, so the drive does
# not smear the pattern into one tone.
DRIVETRAIN_SMEARED = merge(filter1("Ladder 24 dB", 500, 0.5, 0.5, a=0.001, d=0.15, s=0.1, r=0.1),
                           amp(0.001, 0.35, 0.3, 0.15), {"drive": 0.4})
preset("ARP - Drivetrain", "Driven bass-and-minor pattern alternating with its root.", ARP,
       lfo(3, "Filter 1 - Drive", 0.12, hz=0.2, wave="Triangle"),  # the gears labour and ease
       filter1("Ladder 24 dB", 800, 0.3, 0.45, a=0.001, d=0.12, s=0.05, r=0.06),
       amp(0.001, 0.16, 0.2, 0.05),
       arp("Bass & Minor", "Bass Alternate", "Straight", "1/16", octaves=1, gate=60),
       drive=0.25,
       promise=distinct_notes(10, off=DRIVETRAIN_SMEARED))
preset("ARP - Orb", "Soft random notes floating in a big reverb.", ARP,
       lfo(3, "Osc 2 - Fine", 0.6, hz=0.3, wave="Smooth Random"),  # floating, never quite in place
       osc(1, "Soft", 0.3, mix=0.65), osc(2, "Glass", 0.3, coarse=12, mix=0.35),
       filter1("12 dB Lowpass", 1600, 0.1, 0.35, a=0.001, d=0.25, s=0.1, r=0.5),
       amp(0.003, 0.5, 0.15, 0.8), reverb("Hall", 0.3, size=0.8, decay=0.75, width=1.0),
       arp("Open", "Random", "Straight", "1/8", octaves=3, gate=80))
preset("ARP - Berlin", "Sequencer-school bass-and-minor run with filter and echo.", ARP,
       osc(1, "Classic", 0.5, mix=0.65), osc(2, "Classic", 0.5, fine=8, mix=0.45),
       filter1("24 dB Lowpass", 500, 0.45, 0.55, a=0.001, d=0.18, s=0.05, r=0.1),
       lfo(3, "Filter 1 - Cutoff", 0.5, hz=0.1),  # the sequencer school's slow filter ride
       echo("1/8.", 0.45, 0.22),
       arp("Bass & Minor", "Up", "Straight", "1/16", octaves=2))
preset("ARP - Neon", "Bright unison saws flashing on offbeat accents.", ARP,
       lfo(3, "Filter 1 - Cutoff", 0.5, hz=2.0, wave="Square"),  # the tube flickers
       # The unison thickens the saws; Fat on top of it set each strike's colour by the lottery of its phases.
       osc(1, "Classic", 0.5, mix=0.65), osc(2, "Wavefold", 0.3, coarse=12, mix=0.3),
       filter1("24 dB Lowpass", 1500, 0.25, 0.4, a=0.001, d=0.2, s=0.2, r=0.1),
       arp("7th", "Up", "Offbeat Accents", "1/16", octaves=2), unison=0.4)
preset("ARP - Circuit", "Pulse-wave minor pattern on a tresillo rhythm.", ARP,
       lfo(3, "Osc 1 - Position", 0.8, hz=0.5, wave="Triangle"),  # pulse width modulation
       osc(1, "Pulse", 0.5, mix=0.6), osc_off(2),
       arp("Minor", "Up/Down", "Tresillo Accents", "1/16", octaves=2))
preset("ARP - Tintinnabulation", "Ringing bells tumbling down from the top note.", ARP,
       lfo(3, "Osc 2 - Fine", 0.4, hz=3.0),  # the bells shimmer
       osc(1, "Glass", 0.6, mix=0.6), osc(2, "Metal", 0.4, coarse=12, mix=0.3),
       filter1("12 dB Lowpass", 5000, 0.1, 0.2, a=0.001, d=0.5, s=0.0, r=0.6),
       amp(0.001, 1.2, 0.0, 1.0), reverb("Hall", 0.25, size=0.7, decay=0.7),
       arp("7th", "Top Alternate", "Straight", "1/16", octaves=3))
preset("ARP - Shape Shifter", "Six-step pattern whose wave keeps changing shape.", ARP,
       osc(1, "Wavefold", 0.3, mix=0.6),
       lfo(1, "Osc 1 - Position", 0.6, sync="2/1", wave="Triangle"),
       arp("Minor", "Down", "6 Steps", "1/16", octaves=2))
