"""The factory bank generator, run by scripts/make_factory_bank.py. Where things are:

- presets/<category>.py: the recipes, one module per category (its base, claim and presets);
- recipe.py: the recipe language (osc, filter1, lfo, reverb, ... and preset());
- claims.py: what a preset promises (brightens, evolves, ...), and how a bound is set from a measure;
- measured.json (read and written by measured.py): level trims and claim measures from the plug-in;
- estimator.py: the loudness model that sets "volume" before the trims;
- levels.py: applying and re-measuring the level trims;
- layout.py: the plug-in's parameters, read from the build's parameter dump;
- records.py: building the records and writing the bank and its claims;
- switched_off.py: the scratch bank with each claimed feature switched off.
"""
