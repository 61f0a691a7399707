#pragma once

#include "dsp/DSPParameter.h"
#include "dsp/ParameterLink.h"

#include <vector>

namespace KOREMU {
namespace DSPLib {

// The modulation links of a block whose sources run, gathered once per piece of a process call,
// and what each puts in place at a sample of that piece.
class ActiveLinks
{
public:
	struct Entry
	{
		DSPParameter* parameter;
		ParameterLink* link;
		// The parameter the link's values go to; null for none.
		DSPParameter* target;
		int32 paramNo;
		// The source's output through the piece: no call of the source runs during it.
		ParameterLink::Channel source;
		// True when a value goes to the target alone, as a set of its block would put it there:
		// the target is in no group and is neither "Bypass" nor "Mix".
		bool direct;
	};

	// Room for this many, so that gathering never allocates.
	void reserve (int32 count) { entries.reserve (static_cast<size_t> (count)); }
	void clear () { entries.clear (); }
	void add (const Entry& entry) { entries.push_back (entry); }
	// Where the piece starts within its call, so the links read the source at the same sample.
	void startPieceAt (int32 offset) { pieceStart = offset; }

	// Ticks every link at sample i of the piece and, where it acts, sets its target: direct ones
	// here, the others through setThroughBlock (target, paramNo, setBase, value). Values are
	// narrowed to float32 for a block of 32-bit samples.
	template <typename SetThroughBlock>
	void apply (int32 i, bool narrowToFloat32, SetThroughBlock&& setThroughBlock)
	{
		for (const Entry& entry : entries)
		{
			if (!entry.link->tick ())
				continue;
			bool setBase = true;
			const double v = valueAt (entry, i, narrowToFloat32, setBase);
			if (entry.direct)
				entry.target->setValue (setBase, true, v);
			else if (entry.target)
				setThroughBlock (*entry.target, entry.paramNo, setBase, v);
		}
	}

private:
	// The value the link puts in place at sample i of the piece, and whether it sets the base.
	double valueAt (const Entry& entry, int32 i, bool narrowToFloat32, bool& setBase) const
	{
		const double s = entry.source.at (pieceStart + i);
		double v = s;
		setBase = true;
		if (entry.link->getMode () == kLinkSubtractFromBase)
		{
			v = entry.parameter->getBaseValue () - s;
			setBase = false;
		}
		else if (entry.link->getMode () == kLinkAddToBase)
		{
			v = entry.parameter->getBaseValue () + s;
			setBase = false;
		}
		if (narrowToFloat32)
			v = static_cast<double> (static_cast<float> (v));
		return v;
	}

	std::vector<Entry> entries;
	int32 pieceStart {0};
};

} // namespace DSPLib
} // namespace KOREMU
